"""READ and READLN from the standard input, and text files.

The standard input is made as the program is: a READ or READLN statement
stands only in the main block's own statement list (not in a routine, a
loop or a branch), so the statements run once each, in the order they are
made, and each one adds what it will read.  READ takes CHAR items only (it
reads one character per item here, also into an integer, where fpc reads
a number); READ adds characters to the line being built, READLN ends it
with a value for its one item (one line per item here, one line for all
the items in fpc), so the line always holds what the item's type reads.
READLN takes no WORD, BOOLEAN or enumeration item here.

A file statement stands on one line and leaves its file closed: a file
written and read back (APPEND too), a prepared file read line by line,
or read to its end with EOF.  Lines of files written here end in CR LF,
in fpc in LF; READLN takes either.
"""

from ptypes import Type, INT
from pexpr import chk

TEXT = Type('text', 'TEXT')
CHARS = 'abcxyzAB019 -'


def readable(t):
    return t.kind in ('byte', 'int', 'long', 'sub', 'char', 'str', 'real')


def value_line(rnd, t):
    """A line that READLN reads into t as fpc does."""
    k = t.kind
    if k == 'str':
        return ''.join(rnd.choice(CHARS) for _ in range(rnd.randint(0, min(t.length + 2, 12))))
    if k == 'char':
        return rnd.choice(CHARS[:-2]) + ''.join(rnd.choice(CHARS) for _ in range(rnd.randint(0, 3)))
    if k == 'real':
        return rnd.choice(['2.5', '-0.75', '12', '0.0625', '100.125', '-3', '7.5'])
    lo, hi = {'byte': (0, 255), 'int': (-32768, 32767), 'long': (-2147483648, 2147483647)}.get(k, (t.lo, t.hi))
    v = rnd.choice([lo, hi, rnd.randint(max(lo, -500), min(hi, 500)), rnd.randint(lo, hi)])
    return ' ' * rnd.choice([0, 0, 0, 2]) + str(v)


def read_statement(st, ctx, e):
    gen, rnd = st.gen, st.rnd
    if rnd.random() < 0.4:
        cs = [e.pick(lambda t: t.kind == 'char', write=True) for _ in range(rnd.randint(1, 3))]
        cs = [c[0] for c in cs if c]
        if not cs:
            return None
        for _ in cs:
            if rnd.random() < 0.15 and gen.open_line is not None:
                # The end of the line: READ gives the LF.
                gen.stdin.append(gen.open_line)
                gen.open_line = None
            else:
                gen.open_line = (gen.open_line or '') + rnd.choice(CHARS[:-1])
        return ['READ(%s);' % ', '.join(cs)], 1
    open_line = gen.open_line
    # After READ the rest of the line is text: only a string or CHAR item.
    d = e.pick(lambda t: readable(t) and (open_line is None or t.kind in ('str', 'char')), write=True)
    if not d:
        return None
    line = value_line(rnd, d[1])
    gen.stdin.append((open_line or '') + line)
    gen.open_line = None
    return ['READLN(%s);' % d[0]], 1


def write_item(e, t):
    """An item whose text READLN reads back into t as it was."""
    if t.kind == 'real':
        # Four decimals keep every exact value.
        return '%s:0:4' % chk('cZ', e.real(1))
    if t.kind == 'char':
        # A CHAR variable may hold the LF that READ gave at the end of a
        # line: written, it leaves an empty line, whose READLN into a CHAR
        # gives CHR(0) here and the LF in fpc.  No variable is written.
        if e.rnd.random() < 0.5:
            return "'%s'" % e.rnd.choice(CHARS[:-2])
        return 'CHR(32 + (%s AND 63))' % e.int_expr(1)[0]
    if t.kind == 'str':
        return e.str_expr(1)
    return e.expr_of(t, 1)


def file_statement(st, ctx, e):
    gen, rnd = st.gen, st.rnd
    if not gen.text_file:
        return None
    f = gen.text_file.name
    targets = [e.pick(lambda t: readable(t), write=True) for _ in range(rnd.randint(1, 3))]
    targets = [d for d in targets if d]
    if not targets:
        return None
    r = rnd.random()
    if r < 0.5:
        name = gen.names.new('o') + '.txt'
        writes = ['WRITELN(%s, %s);' % (f, write_item(e, t)) for _, t in targets]
        if rnd.random() < 0.3 and len(writes) > 1:
            middle = 'CLOSE(%s); APPEND(%s); ' % (f, f)
        else:
            middle = ''
        line = "ASSIGN(%s, '%s'); REWRITE(%s); %s %s%s CLOSE(%s); RESET(%s); %s CLOSE(%s);" % (
            f, name, f, writes[0], middle, ' '.join(writes[1:]), f, f,
            ' '.join('READLN(%s, %s);' % (f, d) for d, _ in targets), f)
        return [line], 3
    name = gen.names.new('i') + '.txt'
    if r < 0.8 or ctx.pure:
        gen.files[name] = [value_line(rnd, t) for _, t in targets]
        return ["ASSIGN(%s, '%s'); RESET(%s); %s CLOSE(%s);" % (
            f, name, f, ' '.join('READLN(%s, %s);' % (f, d) for d, _ in targets), f)], 3
    s = e.pick(lambda t: t.kind == 'str', write=True)
    if not s:
        return None
    gen.files[name] = [value_line(rnd, s[1]) for _ in range(rnd.randint(0, 4))]
    k = st.loopvar(ctx, INT)
    return ["ASSIGN(%s, '%s'); RESET(%s); %s := 0; WHILE NOT EOF(%s) DO BEGIN READLN(%s, %s); %s := %s + 1; "
            "WRITELN('%s', ' ', %s, ' [', %s, ']') END; CLOSE(%s);" % (
                f, name, f, k.name, f, f, s[0], k.name, k.name, gen.names.new('w'), k.name, s[0], f)], 6
