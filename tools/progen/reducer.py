"""Reduction of a disagreeing program: drops lines and runs of lines while
the program keeps the same kind of disagreement (for a compile error, the
same error number) and fpc's checked build still runs it to the end.

Dropping the declaration of a name (a line tagged {d:NAME}) drops the line
that gives it its first values ({i:NAME}) with it; an {i:} line is never
dropped alone.
"""

import time

from pprog import TAG
from runner import judge


def signature(res):
    return (res['kind'], res.get('error'))


def reduce_program(tools, src, want, work, seconds=600):
    """The smallest program found within seconds, with its last result."""
    lines = src.splitlines()
    best_res = None
    deadline = time.time() + seconds

    def attempt(cand):
        nonlocal best_res
        res = judge(tools, '\n'.join(cand) + '\n', work)
        if signature(res) == want:
            best_res = res
            return True
        return False

    chunk = max(1, len(lines) // 2)
    while chunk >= 1 and time.time() < deadline:
        i = 0
        changed = False
        while i < len(lines) and time.time() < deadline:
            cand = drop(lines, i, chunk)
            if cand is not None and attempt(cand):
                lines = cand
                changed = True
            else:
                i += chunk
        if not changed:
            chunk //= 2
    return '\n'.join(lines) + '\n', best_res


def drop(lines, start, count):
    """lines without lines[start:start+count] (and the init lines of the
    names declared there); None when nothing would be dropped."""
    gone = set(range(start, min(start + count, len(lines))))
    names = set()
    for i in list(gone):
        m = TAG.search(lines[i])
        if m and m.group(1) == 'i':
            gone.discard(i)
        elif m and m.group(1) == 'd':
            names.add(m.group(2))
    if names:
        for i, l in enumerate(lines):
            m = TAG.search(l)
            if m and m.group(1) == 'i' and m.group(2) in names:
                gone.add(i)
    if not gone:
        return None
    return [l for i, l in enumerate(lines) if i not in gone]
