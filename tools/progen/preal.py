"""REAL values beyond the exact ones.

The exact REAL expressions of pexpr (multiples of 1/16 below 10^6, checked
by cR) print alike in the 6-byte REAL and in fpc's double whatever the
width.  The loose ones made here divide by any value, take decimal
fractions such as 9.2 and the REAL functions SIN, COS and SQRT: the two
compilers round them differently in the last bits (the 6-byte REAL keeps
about 12 digits), so a loose value is only ever printed with at most 4
decimals, truncated or compared, never stored; the checked text stops the
program when a value comes near the point where those last bits could
change what is printed:

  cQ  every intermediate value within 10^4 (so the error stays near 10^-8)
  cV  a divisor at least 0.5 in size
  cP  a printed value not within 0.01 of a rounding step at its decimals,
      nor within 0.001 of 0 (a value that one compiler takes for a tiny
      negative number is printed with a minus sign)
  cU  a truncated value not within 0.001 of an integer
  cG  the two sides of an ordering comparison at least 0.001 apart
"""

import pexpr
from pfold import refusal, value

CHECKS = """\
function cQ(x: real): real; begin if abs(x) > 10000.0 then fail('cQ', x); cQ := x end;
function cV(x: real): real; begin if abs(x) < 0.5 then fail('cV', x); cV := x end;
function cP(x: real; d: integer): real; var y: real; begin y := abs(x); while d > 0 do begin y := y * 10; d := d - 1 end;
  if (abs(x) > 10000.0) or (abs(x) < 0.001) or (abs(frac(y) - 0.5) < 0.01) then fail('cP', x); cP := x end;
function cU(x: real): real; begin if (abs(x) > 30000.0) or (abs(x - round(x)) < 0.001) then fail('cU', x); cU := x end;
function cG(x, y: real): real; begin if abs(x - y) < 0.001 then fail('cG', x); cG := x end;
"""

LITERALS = ['9.2', '0.1', '3.7', '2.7', '0.3', '12.5', '7.25']


def loose(e, depth):
    """A REAL-typed loose expression."""
    rnd = e.rnd
    r = rnd.random()
    if depth <= 0 or r < 0.25:
        if rnd.random() < 0.5:
            return rnd.choice(LITERALS)
        return e.real(1)
    if r < 0.55 and pexpr.uses(e.c.gen, 'realfunc'):
        return function(e, depth)
    op = rnd.choice('+-*/')
    a = loose(e, depth - 1)
    if op == '/':
        b = divisor_of(e, a, depth - 1)
    elif rnd.random() < 0.5:
        b = loose(e, depth - 1)
    else:
        b = e.int_expr(depth - 1)[0]
    if rnd.random() < 0.3:
        a, b = b, a    # an integer on the left, a REAL on the right
        if op == '/':
            a = loose(e, depth - 1)
            b = divisor_of(e, a, depth - 1)
    return pexpr.chk('cQ', '(%s %s %s)' % (a, op, b))


def divisor_of(e, a, depth):
    """A divisor for a: one that the re-association turns into a 0 with a
    (a / (0.0 / y) is (a * y) / 0.0, error 54) gives way to 2."""
    b = divisor(e, depth)
    return b if refusal('(%s / %s)' % (a, b), e.c.gen.enums, e.type_of) != 54 else '2'


def divisor(e, depth):
    """Any value of at least 0.5 in size: an integer, an integer DIV, an
    exact or loose REAL.  A divisor that folds to 0 is error 54 here even
    in a statement that never runs: such a one is made again (and
    divisor_of also refuses one that the re-association turns into a 0)."""
    for _ in range(4):
        d = any_divisor(e, depth)
        if value(d, e.c.gen.enums, e.type_of) not in (0, 0.0):
            return d
    return '2'


def any_divisor(e, depth):
    rnd = e.rnd
    r = rnd.random()
    if r < 0.3:
        a, ca = e.int_expr(depth)
        if rnd.random() < 0.5:
            a = '(%s DIV %s)' % (a, rnd.choice(['2', '3', '13']))
        return pexpr.chk('cV', a)
    if r < 0.6:
        return pexpr.chk('cV', e.real(depth))
    return pexpr.chk('cV', loose(e, depth))


def function(e, depth):
    rnd = e.rnd
    fn = rnd.choice(['SIN', 'COS', 'SQRT', 'ABS'])
    arg = loose(e, depth - 1) if rnd.random() < 0.5 else e.real(depth - 1)
    if fn == 'SQRT':
        # SQRT of an integer is an integer here: the argument is a REAL.
        # fpc stops at a negative one.
        return 'SQRT(ABS(%s))' % arg
    return '%s(%s)' % (fn, arg)


def print_item(e, depth):
    """A WRITELN item of a loose value with a width and 0 to 4 decimals."""
    d = e.rnd.randint(0, 4)
    return '%s:%d:%d' % (pexpr.chk('cP', loose(e, depth) + '{@, %d}' % d), e.rnd.randint(0, 10), d)


def trunc_loose(e, depth):
    return 'TRUNC(%s)' % pexpr.chk('cU', loose(e, depth))


def compare_loose(e, depth):
    """An ordering comparison of a loose value with a loose or exact one."""
    a = loose(e, depth)
    b = loose(e, depth - 1) if e.rnd.random() < 0.5 else e.real(depth - 1)
    if 'cG' in b or '{' in b:
        # The right side is repeated in the check's call: no marker in it.
        b = e.rnd.choice(LITERALS)
    return '(%s %s %s)' % (pexpr.chk('cG', a + '{@, %s}' % b), e.rnd.choice(['<', '>', '<=', '>=']), b)
