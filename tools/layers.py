#!/usr/bin/env python3
"""The layers of the compiler's folders.

Prints how many includes each folder of compiler/ makes of the headers of
every other folder, and fails when a file includes a header of a folder
above its own that the allow-list below does not name for it: a new
upward edge is then a decision written here, not an accident.

    tools/layers.py [COMPILER_FOLDER]     (default: compiler/ beside tools/)
"""

import os
import re
import sys

# Lowest first: a folder may include the headers of the folders before it.
LAYERS = ["frame", "optimizer", "expressions", "passes", "blocks"]

# The includes that go up on purpose: the files of the lower folder that
# may make them, and why.
ALLOWED_UPWARD = {
    ("frame", "optimizer"): (
        {"buffer.cpp", "emitter.cpp", "labels.cpp", "workdef.cpp", "workdef.h"},
        "the buffer and the emitter drive the rules, the labels edit lines, the reset resets the rules; "
        "the work variables hold the rewrites' switches, one per registered rewrite",
    ),
    ("frame", "expressions"): (
        {"directives.cpp", "scanner.cpp", "driver.cpp", "labels.cpp", "workdef.cpp"},
        "constants in directives and the scanner; the driver, the placeholders and the reset reach the registers",
    ),
    ("frame", "blocks"): ({"driver.cpp"}, "the driver compiles the program"),
    ("optimizer", "expressions"): (
        {"onemit.cpp", "windowmoves.cpp"},
        "a call frees the registers; a move rule asks which registers are held",
    ),
    ("expressions", "passes"): ({"boolvalue.cpp"}, "a BOOLEAN value kept in a register"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def source_files(root, layer):
    """The .h and .cpp files of a layer's folder and of its subfolders."""
    for folder, _, names in os.walk(os.path.join(root, layer)):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(folder, name)


def header_homes(root):
    """The layer of every header, by its bare name (the includes name no folder)."""
    homes, clashes = {}, []
    for layer in LAYERS:
        for path in source_files(root, layer):
            name = os.path.basename(path)
            if name.endswith(".h"):
                if name in homes and homes[name] != layer:
                    clashes.append(f"{name} is in {homes[name]} and in {layer}")
                homes[name] = layer
    return homes, clashes


def includes(root, homes):
    """(from layer, file name, to layer, header) for each include of a compiler header."""
    for layer in LAYERS:
        for path in source_files(root, layer):
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if m and m.group(1) in homes:
                        yield layer, os.path.basename(path), homes[m.group(1)], m.group(1)


def print_matrix(counts):
    width = max(len(layer) for layer in LAYERS) + 2
    print("includes from (row) of (column); * goes up the layers".ljust(width))
    print("".ljust(width) + "".join(layer.rjust(width) for layer in LAYERS))
    for source in LAYERS:
        cells = []
        for target in LAYERS:
            n = counts.get((source, target), 0)
            up = LAYERS.index(target) > LAYERS.index(source)
            cells.append(("" if n == 0 else f"{n}{'*' if up else ''}").rjust(width))
        print(source.ljust(width) + "".join(cells))


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "compiler")
    homes, problems = header_homes(root)
    if not homes:
        problems.append(f"no compiler headers under {root}")
    counts = {}
    for source, name, target, header in includes(root, homes):
        if source == target:
            continue
        counts[(source, target)] = counts.get((source, target), 0) + 1
        if LAYERS.index(target) < LAYERS.index(source):
            continue
        files, _ = ALLOWED_UPWARD.get((source, target), (set(), ""))
        if name not in files:
            problems.append(f"{source}/{name} includes {header} of {target}: {source} -> {target} "
                            f"is not on the allow-list for this file (tools/layers.py)")
    print_matrix(counts)
    for problem in problems:
        print("layers: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
