"""Reduction of a disagreeing program: drops statements and lines while the
program keeps the same disagreement (see signature) and fpc's checked build still runs it to the end.

The generator writes one simple statement per line and opens every
structured statement with a line that ends in BEGIN (or OF for CASE, or
holds REPEAT) and closes it with a line that starts with END or UNTIL, so
the statements can be found from the lines alone.  The passes, repeated
until none drops anything, the program is small or the time is up:

1. for each depth, outermost first, runs of the statements of that depth,
   halves first, then quarters and so on down to single statements;
2. a structured statement replaced by its body (its first and last lines
   dropped);
3. single lines (declarations, routine headings and the like).

Dropping the declaration of a name (a line tagged {d:NAME}) drops the line
that gives it its first values ({i:NAME}) with it; an {i:} line is never
dropped alone.  A variable without such a line (a loop's counter or
control variable) gets its value from the statement that runs the loop: a
candidate that reads one where no statement around has set it (a FOR's
body whose FOR line was dropped) is never tried, so that a reduction
cannot end in a read of an uninitialised variable.  A candidate is judged by tarvel first when the
disagreement is a compile error, so that most failing candidates cost no
fpc build.
"""

import re
import time

from pprog import TAG
from runner import judge, judge_quick


def signature(res):
    """What must stay while a program is reduced: the kind, the error
    number of a compile error, the label of the first differing line."""
    return (res['kind'], res.get('error'), res.get('site'))


# A line that opens a block: one that ends in BEGIN or OF, holds REPEAT, or
# runs a loop whose BEGIN the line does not close (a WHILE with its counter).
OPEN = re.compile(r'(\bBEGIN|\bOF)$|\bREPEAT\b|\bDO BEGIN\b(?!.*\bEND\b)')
CLOSE = re.compile(r'^(END\b|UNTIL\b)')
HEADING = re.compile(r'^(PROCEDURE|FUNCTION)\b')


def code(line):
    """The line without tags and markers, stripped."""
    return re.sub(r'\{[^}]*\}', '', line).strip()


def statements(lines):
    """(start, end, parent, depth) for every statement, block and routine
    found, in the order of their first lines: a line that is neither an
    opener nor a closer is a statement of its own; an opener runs to its
    matching closer (IF-ELSE and CASE to their last closer); a routine
    runs from its heading to the END of its body.  parent is the start of
    the enclosing block, -1 at the top; depth counts the enclosing blocks."""
    out = []
    stack = []           # (first line, 'routine' or 'block')

    def parent():
        return stack[-1][0] if stack else -1

    for i, l in enumerate(lines):
        c = code(l)
        if HEADING.match(c):
            stack.append((i, 'routine'))
            continue
        closes = bool(CLOSE.match(c))
        opens = bool(OPEN.search(c))
        if closes and stack and stack[-1][1] == 'block':
            start = stack.pop()[0]
            if opens:            # END ELSE BEGIN: the same statement goes on
                stack.append((start, 'block'))
                continue
            out.append((start, i, parent(), len(stack)))
            if c == 'END;' and code(lines[start]) == 'BEGIN' and stack and stack[-1][1] == 'routine':
                start = stack.pop()[0]
                out.append((start, i, parent(), len(stack)))
            continue
        if opens:
            stack.append((i, 'block'))
            continue
        if c and not closes:
            out.append((i, i, parent(), len(stack)))
    return sorted(out)


def reduce_program(tools, src, want, work, seconds=240, small=25):
    """The smallest program found within seconds (or the first one of at
    most small lines after a round), with its last result."""
    lines = src.splitlines()
    best_res = None
    deadline = time.time() + seconds
    tried = set()
    removed = set()       # lines of `lines` dropped in this round

    def attempt(extra):
        nonlocal removed, best_res
        cand, gone = drop(lines, removed | extra)
        if cand is None or gone == removed or reads_unset(cand):
            return False
        text = '\n'.join(cand) + '\n'
        if text in tried:
            return False
        tried.add(text)
        res = judge_quick(tools, text, work, want[0])
        if res is not None and signature(res) == want:
            best_res = res
            removed = gone
            return True
        return False

    def in_time():
        return time.time() < deadline

    while in_time():
        removed = set()
        units = statements(lines)
        # 1. delta debugging over the statements of each depth, outermost
        # first: runs of half the statements, then quarters, down to one.
        for level in range(max((u[3] for u in units), default=-1) + 1):
            row = [u for u in units if u[3] == level]
            chunk = max(1, len(row) // 2)
            while chunk >= 1 and in_time():
                for i in range(0, len(row), chunk):
                    run = [u for u in row[i:i + chunk] if u[0] not in removed]
                    if run and in_time():
                        attempt({k for u in run for k in range(u[0], u[1] + 1)})
                chunk //= 2
        # 2. a structured statement replaced by its body
        for u in units:
            if u[1] > u[0] and u[0] not in removed and in_time():
                attempt({u[0], u[1]})
        # 3. single lines, from the end (uses before declarations)
        for i in range(len(lines) - 1, -1, -1):
            if i not in removed and in_time():
                attempt({i})
        if not removed:
            break
        lines = drop(lines, removed)[0]
        if len(lines) <= small:
            break
    if best_res is not None:
        # The quick judgement skipped fpc's plain build: judge the result whole.
        full = judge(tools, '\n'.join(lines) + '\n', work)
        if signature(full) == want:
            best_res = full
    return '\n'.join(lines) + '\n', best_res


def drop(lines, gone):
    """(lines without the lines of the set gone and the init lines of the
    names declared there, the set of lines dropped); (None, None) when
    nothing would be dropped."""
    gone = {i for i in gone if 0 <= i < len(lines)}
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
        return None, None
    return [l for i, l in enumerate(lines) if i not in gone], gone


def unset_names(lines):
    """The variables declared without a first-value line: loop counters
    and FOR control variables."""
    declared, given = set(), set()
    for l in lines:
        for kind, name in TAG.findall(l):
            if kind == 'i':
                given.add(name)
            elif not HEADING.match(code(l)) and not code(l).endswith(': TEXT;'):
                declared.add(name)   # (a file needs no value: ASSIGN names it)
    return declared - given


def reads_unset(lines):
    """Whether some line reads a variable of unset_names where neither a
    structured statement around it nor an earlier assignment on the line
    itself has set it."""
    names = unset_names(lines)
    if not names:
        return False
    mention = re.compile(r'\b(%s)\b(\s*:=)?' % '|'.join(sorted(names, key=len, reverse=True)))
    stack = []          # per open block: the names its first line set
    for l in lines:
        if TAG.search(l) and TAG.search(l).group(1) == 'd':
            continue    # a declaration
        c = code(l)
        visible = set().union(*stack) if stack else set()
        here = set()
        for m in mention.finditer(c):
            name = m.group(1)
            if name in visible or name in here:
                continue
            if not m.group(2):
                return True
            here.add(name)
        closes = bool(CLOSE.match(c))
        opens = bool(OPEN.search(c))
        if closes and stack:
            stack.pop()
        if opens:
            stack.append(here if not closes else set())
    return False
