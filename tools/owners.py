#!/usr/bin/env python3
"""The single owners of the compiler's kept state.

Each entry of OWNERS is a member of the work variables that one file
alone reads and writes; every other file goes through that file's
functions.  Fails when another file of compiler/ names the member.

    tools/owners.py [COMPILER_FOLDER]     (default: compiler/ beside tools/)
"""

import os
import re
import sys

# The member, the one file that may name it, and what it is.
OWNERS = {
    "Work.AddrRegCache": ("expressions/addrcache.cpp", "the address-register cache"),
    "Work.RegPool": ("expressions/regpool.cpp", "the work register pool"),
}


def source_files(root):
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/"), path


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "compiler")
    patterns = {member: re.compile(re.escape(member) + r"\b") for member in OWNERS}
    problems, seen = [], 0
    for name, path in source_files(root):
        seen += 1
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                for member, pattern in patterns.items():
                    owner, what = OWNERS[member]
                    if name != owner and pattern.search(line):
                        problems.append(f"{name}:{number} names {member}, {what}, which only {owner} may")
    if seen == 0:
        problems.append(f"no compiler sources under {root}")
    for problem in problems:
        print("owners: " + problem, file=sys.stderr)
    if not problems:
        print(f"owners: {len(OWNERS)} members, each named only by its owner")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
