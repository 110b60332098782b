"""Control shapes that the rest of the generator does not combine: FOR
bounds that read or change the control variable or a global the body
reads, conditional EXITs after AND and OR conditions, and routines nested
two deep that reach both levels above them.

FOR bounds follow the dialect's rule, which stores start - 1 (TO) or
start + 1 (DOWNTO) into the variable and only then works the limit out,
where fpc works the limit out first and then stores the start.  The two
agree where the variable already holds start - 1 (start + 1) when the
limit reads it: a start of the form v + 1 (v - 1 for DOWNTO), right after
v is given its value on the same line.  A function in the limit that
changes the variable puts it back before it returns; one that changes a
global the body reads changes it once, before the body, in both.  No
variable is read after its loop.
"""

from ptypes import Var, INT, BYTE, LONG
from pexpr import Ctx, Expr, chk, lit, uses, wrap

MAX_TRIPS = 6


# ---- FOR bounds -------------------------------------------------------------

def for_bounds(gen, globals_, funcs):
    """Globals and functions for the loops, and the loops themselves: each
    on lines that give its variables their values first."""
    rnd = gen.rnd
    fi = Var(gen.names.new('fi'), INT)
    fj = Var(gen.names.new('fj'), INT)       # declared beside fi
    fb = Var(gen.names.new('fb'), BYTE)
    fl = Var(gen.names.new('fl'), LONG)
    fg = Var(gen.names.new('fg'), INT)       # a global the bodies read
    fn = Var(gen.names.new('fn'), LONG)      # what the bodies add up
    ff = gen.names.new('ff')                 # changes fg
    fr = gen.names.new('fr')                 # changes fi and puts it back
    decls = ['  %s, %s: INTEGER; {d:%s}' % (fi.name, fj.name, fi.name),
             '  %s: BYTE; {d:%s}' % (fb.name, fb.name),
             '  %s: LONGINT; {d:%s}' % (fl.name, fl.name),
             '  %s: INTEGER; {d:%s}' % (fg.name, fg.name),
             '  %s: LONGINT; {d:%s}' % (fn.name, fn.name)]
    d = rnd.randint(1, 9)
    routines = ['FUNCTION %s(k: INTEGER): INTEGER; {d:%s}' % (ff, ff), 'BEGIN',
                '  %s := {@cI(}(%s + k){@)}; %s := k + 2; {i:%s}' % (fg.name, fg.name, ff, ff), 'END;',
                'FUNCTION %s(k: INTEGER): INTEGER; {d:%s}' % (fr, fr), 'BEGIN',
                '  %s := %s + %d; %s := %s + k; %s := %s - %d; {i:%s}' % (
                    fi.name, fi.name, d, fr, fi.name, fi.name, fi.name, d, fr), 'END;']
    main = ['%s := 0; %s := %s; {i:%s} {i:%s}' % (fn.name, fg.name, lit(rnd.randint(-5, 20)), fn.name, fg.name)]
    shapes = [lambda: reads_variable(rnd, fi, fn, 'INTEGER'),
              lambda: reads_variable(rnd, fb, fn, 'BYTE'),
              lambda: reads_variable(rnd, fl, fn, 'LONGINT'),
              lambda: limit_changes_global(rnd, fi, fg, fn, ff),
              lambda: limit_restores_variable(rnd, fi, fn, fr),
              lambda: start_reads_variable(rnd, fi, fg, fn),
              lambda: start_changes_global(rnd, fi, fg, fn, ff),
              lambda: nested_neighbours(rnd, fi, fj, fn)]
    for _ in range(rnd.randint(2, 5)):
        main += rnd.choice(shapes)()
        main.append("WRITELN('%s ', %s, ' ', %s);" % (fn.name, fn.name, fg.name))
    # The same in a procedure over its own variables.
    name = gen.names.new('pf')
    li, lj = Var(gen.names.new('v'), INT), Var(gen.names.new('v'), INT)
    ln = Var(gen.names.new('v'), LONG)
    local = [reads_variable(rnd, li, ln, 'INTEGER'), nested_neighbours(rnd, li, lj, ln)]
    routines += ['PROCEDURE %s; {d:%s}' % (name, name), 'VAR', '  %s, %s: INTEGER;' % (li.name, lj.name),
                 '  %s: LONGINT;' % ln.name, 'BEGIN', '  %s := 0;' % ln.name] + [
        '  ' + l for l in sum(local, [])] + ["  WRITELN('%s ', %s);" % (name, ln.name), 'END;']
    main.append('%s;' % name)
    uses(gen, 'forbounds')
    return {'decls': decls, 'routines': routines, 'main': main}


def add(fn, text):
    return '%s := {@cL(}(%s + %s){@)};' % (fn.name, fn.name, text)


def reads_variable(rnd, v, fn, kind):
    """v := x; FOR v := v + 1 TO v + k (or v - 1 DOWNTO v - k): the limit
    reads the variable, which holds x in both compilers then."""
    k = rnd.randint(0, MAX_TRIPS - 1)
    down = rnd.random() < 0.4
    if kind == 'BYTE':
        x = rnd.randint(k + 1, 250 - k) if rnd.random() < 0.7 else rnd.choice([k + 1, 250 - k])
    elif kind == 'LONGINT':
        x = rnd.choice([rnd.randint(-20, 20), 70000, -100000, 65535, 32767])
    else:
        x = rnd.choice([rnd.randint(-20, 20), 32760 - k, -32760 + k])
    n = v.name
    if down:
        head = '%s := %s; FOR %s := %s - 1 DOWNTO %s - %d DO BEGIN' % (n, lit(x), n, n, n, k)
    else:
        limit = '%s + %d' % (n, k) if rnd.random() < 0.7 else '%d + %s' % (k, n)
        head = '%s := %s; FOR %s := %s + 1 TO %s DO BEGIN' % (n, lit(x), n, n, limit)
    return [head, '  ' + add(fn, n), 'END;']


def limit_changes_global(rnd, v, fg, fn, ff):
    """The limit calls a function that changes fg, which the body reads."""
    s = rnd.randint(-2, 3)
    return ['FOR %s := %d TO %s(%d) DO BEGIN' % (v.name, s, ff, rnd.randint(0, MAX_TRIPS - 3)),
            '  ' + add(fn, '%s * %s' % (fg.name, v.name)), 'END;']


def limit_restores_variable(rnd, v, fn, fr):
    """The limit calls a function that changes the variable, reads it and
    puts it back."""
    x = rnd.randint(-10, 10)
    k = rnd.randint(-9, 0)
    return ['%s := %s; FOR %s := %s + 1 TO %s(%s) DO BEGIN' % (v.name, lit(x), v.name, v.name, fr, lit(k)),
            '  ' + add(fn, v.name), 'END;']


def start_reads_variable(rnd, v, fg, fn):
    x = rnd.randint(-3, 4)
    limit = rnd.choice(['%d' % rnd.randint(0, 8), '%s' % fg.name, '%s - %d' % (fg.name, rnd.randint(0, 3))])
    if limit.startswith(fg.name):
        # The trips stay few whatever fg holds.
        limit = '%s + (%s AND 3)' % (lit(x), fg.name)
    down = rnd.random() < 0.3
    if down:
        return ['%s := %s; FOR %s := %s * 2 + 3 DOWNTO %s DO BEGIN' % (v.name, lit(x), v.name, v.name, lit(x)),
                '  ' + add(fn, v.name), 'END;']
    return ['%s := %s; FOR %s := %s * 2 TO %s DO BEGIN' % (v.name, lit(x), v.name, v.name, limit),
            '  ' + add(fn, v.name), 'END;']


def start_changes_global(rnd, v, fg, fn, ff):
    """The start calls a function that changes fg, which the limit reads:
    the start is worked out first in both."""
    k = rnd.randint(-3, 3)
    return ['%s := %s; FOR %s := %s(%s) TO %s + %d - (%s AND 1) DO BEGIN' % (
                fg.name, lit(rnd.randint(-4, 4)), v.name, ff, lit(k), lit(k + 2), rnd.randint(0, 3), fg.name),
            '  ' + add(fn, '%s - %s' % (v.name, fg.name)), 'END;']


def nested_neighbours(rnd, v, w, fn):
    """Two loops over variables declared side by side, the inner bounds
    reading both."""
    k = rnd.randint(0, 3)
    return ['%s := %s; FOR %s := %s + 1 TO %s + %d DO BEGIN' % (v.name, lit(rnd.randint(-3, 3)), v.name,
                                                              v.name, v.name, k),
            '  %s := %s; FOR %s := %s + 1 TO %s + (%s AND 3) DO BEGIN' % (w.name, v.name, w.name, w.name,
                                                                     w.name, v.name),
            '    ' + add(fn, '%s * %s' % (v.name, w.name)), '  END;', 'END;']


# ---- conditional EXITs ---------------------------------------------------------

def condition(e, names):
    """Two or three comparisons joined by AND or OR (one joiner), of the
    routine's locals and the globals."""
    rnd = e.rnd
    parts = []
    for _ in range(rnd.randint(2, 3)):
        a = rnd.choice(names)
        b = rnd.choice(names + [lit(rnd.randint(-300, 300))] * 2)
        parts.append('(%s %s %s)' % (a, rnd.choice(['<', '<=', '>', '>=', '=', '<>']), b))
    text = (' %s ' % rnd.choice(['AND', 'OR'])).join(parts)
    return 'NOT (%s)' % text if rnd.random() < 0.15 else text


def conditional_exits(gen, globals_):
    """Procedures and functions that load locals, test a compound condition
    that may EXIT (or give the result and EXIT, or only give the result),
    and then use the locals loaded before; called with the globals set so
    that each path runs."""
    rnd = gen.rnd
    ga, gt = Var(gen.names.new('ga'), INT), Var(gen.names.new('gt'), INT)
    gm = gen.names.new('gm')
    decls = ['  %s, %s: INTEGER; {d:%s}' % (ga.name, gt.name, ga.name),
             '  %s: ARRAY[1..3] OF INTEGER; {d:%s}' % (gm, gm)]
    routines, calls = [], []
    for _ in range(rnd.randint(1, 3)):
        is_func = rnd.random() < 0.5
        name = gen.names.new('fe' if is_func else 'pe')
        k, j = gen.names.new('v'), gen.names.new('v')
        ctx = Ctx(gen, globals_, [])
        e = Expr(ctx)
        before = ['%s := %s; %s := %d; %s[%s] := %s;' % (
            k, lit(rnd.randint(-5, 5)), j, rnd.randint(1, 3), gm, j, lit(rnd.randint(-50, 50)))]
        d = e.pick(lambda t: t.kind == 'int', write=True)
        if d and rnd.random() < 0.5:
            before.append('%s := %s;' % (d[0], e.expr_of(INT, 1)))
        cond = condition(e, [ga.name, gt.name, k, j, '%s[%s]' % (gm, j)])
        after = ['%s := {@cI(}(%s + 1){@)};' % (k, k), '%s := {@cI(}(%s + %s[%s]){@)};' % (k, k, gm, j)]
        if is_func:
            r = rnd.random()
            if r < 0.4:
                test = ['IF %s THEN EXIT;' % cond]
            elif r < 0.7:
                test = ['IF %s THEN BEGIN %s := %d; EXIT END;' % (cond, name, rnd.randint(100, 199))]
            else:
                test = ['IF %s THEN %s := {@cI(}(%s * 2){@)};' % (cond, name, k)]
            head = 'FUNCTION %s: INTEGER; {d:%s}' % (name, name)
            body = ['%s := %s; {i:%s}' % (name, lit(rnd.randint(-9, 9)), name)] + before + test + after
            if rnd.random() < 0.8:
                body.append('%s := {@cI(}(%s + %s){@)};' % (name, k, j))
            calls.append("WRITELN('%s ', %s);" % (name, name))
        else:
            head = 'PROCEDURE %s; {d:%s}' % (name, name)
            body = before + ['IF %s THEN EXIT;' % cond] + after + ["WRITELN('%s ', %s, ' ', %s);" % (name, k, j)]
            calls.append('%s;' % name)
        routines += [head, 'VAR', '  %s, %s: INTEGER;' % (k, j), 'BEGIN'] + ['  ' + l for l in body] + ['END;']
    main = []
    for n in range(rnd.randint(2, 3)):
        main.append('%s := %s; %s := %s; %s[1] := 0; %s[2] := 0; %s[3] := 0;%s' % (
            ga.name, lit(rnd.choice([5, 50, -7, 0, 11])), gt.name, lit(rnd.choice([-300, 300, 0, 2, -1])),
            gm, gm, gm, ' {i:%s} {i:%s}' % (ga.name, gm) if n == 0 else ''))
        main += calls
    uses(gen, 'condexit')
    return {'decls': decls, 'routines': routines, 'main': main}


# ---- routines nested two deep -----------------------------------------------

def nested_routines(gen, globals_, funcs):
    """A procedure holding one that holds a function and a procedure, both
    of which read and change the variables and parameters of the two levels
    above them and the globals; random statements over all of them too."""
    from pprog import Routine
    rnd = gen.rnd
    names = gen.names
    p1, p2, f3, p3 = names.new('n'), names.new('n'), names.new('nf'), names.new('n')
    a1, a2, a3 = Var(names.new('a'), INT, 'param'), Var(names.new('a'), INT, 'param'), Var(names.new('a'), INT, 'param')
    x1, y1 = Var(names.new('v'), INT), Var(names.new('v'), BYTE)
    x2, y2 = Var(names.new('v'), INT), Var(names.new('v'), LONG)
    x3 = Var(names.new('v'), INT)

    def block(rt, vs, count):
        ctx = Ctx(gen, globals_ + vs, funcs, routine=rt)
        gen.call_budget = 2
        lines, _ = gen.stmts.block(ctx, count, 12)
        return lines

    r3 = Routine(f3, [a3], INT)
    inner_f = ['FUNCTION %s(%s: INTEGER): INTEGER;' % (f3, a3.name), 'VAR', '  %s: INTEGER;' % x3.name, 'BEGIN',
               '  %s := {@cI(}(%s + %s){@)};' % (x3.name, a3.name, a2.name),
               '  %s := {@cI(}(%s + %s){@)};' % (x1.name, x1.name, a2.name),
               '  %s := {@cL(}(%s + %s){@)};' % (y2.name, y2.name, x1.name),
               '  %s := ({@cI(}(%s + %s){@)}) AND 255;' % (y1.name, y1.name, x3.name)]
    extra = block(r3, [a1, x1, y1, a2, x2, y2, a3, x3], rnd.randint(0, 2))
    inner_f += ['  ' + l for l in extra] + ['  %s := {@cI(}(%s + %s){@)}' % (f3, x3.name, a1.name), 'END;']
    if r3.loopvars:
        inner_f[2:3] = ['  %s: INTEGER;' % x3.name] + ['  %s: %s;' % (v.name, v.type.ref()) for v in r3.loopvars]
    rp3 = Routine(p3, [], None)
    inner_p = ['PROCEDURE %s;' % p3, 'BEGIN',
               '  %s := {@cI(}(%s - %s){@)}; %s := %s; %s := {@cI(}(%s * 2){@)};' % (
                   x2.name, x2.name, a1.name, y1.name, lit(rnd.randint(0, 200)), x1.name, x1.name)]
    extra = block(rp3, [a1, x1, y1, a2, x2, y2], rnd.randint(0, 2))
    inner_p += ['  ' + l for l in extra] + ['END;']
    if rp3.loopvars:
        inner_p[1:1] = ['VAR'] + ['  %s: %s;' % (v.name, v.type.ref()) for v in rp3.loopvars]
    r2 = Routine(p2, [a2], None)
    mid = block(r2, [a1, x1, y1, a2, x2, y2], rnd.randint(0, 2))
    level2 = ['PROCEDURE %s(%s: INTEGER);' % (p2, a2.name), 'VAR', '  %s: INTEGER;' % x2.name,
              '  %s: LONGINT;' % y2.name] + ['  %s: %s;' % (v.name, v.type.ref()) for v in r2.loopvars] + [
        '  ' + l for l in inner_f + inner_p] + [
        'BEGIN', '  %s := %s; %s := 0;' % (x2.name, a2.name, y2.name)] + ['  ' + l for l in mid] + [
        '  %s := %s(%d); %s;' % (x2.name, f3, rnd.randint(-5, 5), p3),
        "  WRITELN('%s ', %s, ' ', %s, ' ', %s, ' ', %s);" % (p2, x1.name, y1.name, x2.name, y2.name), 'END;']
    routine = ['PROCEDURE %s(%s: INTEGER); {d:%s}' % (p1, a1.name, p1), 'VAR', '  %s: INTEGER;' % x1.name,
               '  %s: BYTE;' % y1.name] + ['  ' + l for l in level2] + [
        'BEGIN', '  %s := %s; %s := %d;' % (x1.name, a1.name, y1.name, rnd.randint(0, 9)),
        '  %s(%d); %s(%s);' % (p2, rnd.randint(-5, 5), p2, a1.name),
        "  WRITELN('%s ', %s, ' ', %s);" % (p1, x1.name, y1.name), 'END;']
    main = ['%s(%s);' % (p1, lit(rnd.randint(-9, 9))) for _ in range(rnd.randint(1, 2))]
    uses(gen, 'nest2')
    return {'routines': routine, 'main': main}
