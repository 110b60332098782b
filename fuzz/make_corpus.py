#!/usr/bin/env python3
"""Builds the fuzzing target's seed corpus.

Takes every ".pas" file of examples/ and tests/, and the Pascal texts that the
C++ tests hold as string literals: adjacent literals are joined (as the C++
compiler joins them), escapes decoded, and a joined text is kept when it looks
like Pascal (a keyword of the dialect in it).  Texts built from pieces and
variables give partial sources; they are still good seeds.

usage: make_corpus.py PROJECT_DIR OUTPUT_DIR
"""

import hashlib
import pathlib
import re
import sys

PASCAL_HINT = re.compile(r"\b(PROGRAM|UNIT|BEGIN|VAR|CONST|TYPE|PROCEDURE|FUNCTION|INTERRUPT)\b|:=|\{\$",
                         re.IGNORECASE)

SIMPLE_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "0": "\0", "\\": "\\", "'": "'", '"': '"',
                  "a": "\a", "b": "\b", "f": "\f", "v": "\v", "?": "?"}


def decode(body):
    """Decodes the escapes of an ordinary C++ string literal into bytes."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1]
        if e == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out += SIMPLE_ESCAPES.get(e, e).encode("utf-8")
            i += 2
    return bytes(out)


def literal_groups(text):
    """Yields the joined bytes of each run of adjacent string literals."""
    i = 0
    group = None
    while i < len(text):
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = len(text) if i < 0 else i
            continue
        if text.startswith("/*", i):
            i = text.find("*/", i) + 2
            continue
        if c == "'":
            # A character literal: skipped whole, so that '"' opens nothing.
            m = re.match(r"'(\\.|[^'\\])*'", text[i:])
            i += len(m.group(0)) if m else 1
            if group is not None:
                yield group
                group = None
            continue
        raw = re.match(r'(u8|u|U|L)?R"([^(]*)\(', text[i:])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + raw.group(2) + '"', i + len(raw.group(0)))
            body = text[i + len(raw.group(0)):end].encode("utf-8")
            group = (group or b"") + body
            i = end + len(raw.group(2)) + 2
            continue
        if c == '"':
            m = re.match(r'"((\\.|[^"\\\n])*)"', text[i:])
            if m:
                group = (group or b"") + decode(m.group(1))
                i += len(m.group(0))
                continue
        if c.isspace():
            i += 1
            continue
        if group is not None:
            yield group
            group = None
        i += 1
    if group is not None:
        yield group


def main():
    project = pathlib.Path(sys.argv[1])
    output = pathlib.Path(sys.argv[2])
    output.mkdir(parents=True, exist_ok=True)
    seeds = set()
    for folder in ("examples", "tests"):
        for path in sorted((project / folder).rglob("*.pas")):
            seeds.add(path.read_bytes())
    for path in sorted((project / "tests").rglob("*.cpp")):
        for group in literal_groups(path.read_text(encoding="utf-8", errors="replace")):
            if len(group) >= 8 and PASCAL_HINT.search(group.decode("utf-8", "replace")):
                seeds.add(group)
    for seed in seeds:
        name = hashlib.sha1(seed).hexdigest()
        (output / name).write_bytes(seed)
    print(f"{len(seeds)} seeds in {output}")


if __name__ == "__main__":
    main()
