"""The folding model's evaluation of a tree at run time (see pfold)."""

from pfold_tree import INTS, MIRROR, RELATIONS, real48, relation, w32, wrap


# The target computes an operator at the width of its larger operand, raised
# to the width in which the whole expression is wanted (LONGINT for WRITELN,
# the comparison's type for a comparison); products, quotients and
# remainders come back in 32 bits, a shift works at its node's own width.

SIZE = {'byte': 1, 'char': 1, 'bool': 1, 'enum': 1, 'int': 2, 'word': 2, 'sub': 2, 'long': 4}


def width_kind(size, kind):
    return {1: 'byte', 4: 'long'}.get(size, 'word' if kind == 'word' else 'int')


def convert(v, to):
    if to == 'str' and isinstance(v, int):
        return chr(v)    # a CHAR taken as a string
    if to in INTS:
        return wrap(int(v), to)
    if to == 'real':
        return real48(float(v))
    return v


def operand(n, to, env):
    """n's value computed for the target kind to; an integer made REAL
    takes its pending operators at its own width first."""
    if to == 'real' and n.kind in INTS:
        return convert(operand(n, n.kind, env), to)
    v = convert(evaluate(n, env, to), to)
    if n.pend & 1:
        v = -v if to == 'real' else wrap(-v, to)
    if n.pend & 2:
        v = (not v) if to == 'bool' else wrap(~v, to)
    return v


def text_value(a, env):
    v = operand(a, a.kind, env)
    return chr(v) if a.kind == 'char' else v


def standard_value(n, env):
    if n.name == 'COPY':
        text, at, count = n.r[0], operand(n.r[1], 'int', env), operand(n.r[2], 'int', env)
        text = text_value(text, env)
        return text[max(at, 1) - 1:max(at, 1) - 1 + max(count, 0)]
    if n.name == 'POS':
        return text_value(n.r[1], env).find(text_value(n.r[0], env)) + 1
    a = n.l
    v = operand(a, a.kind, env)
    name = n.name
    if name == 'ABS':
        return abs(v) if a.kind == 'real' else wrap(abs(v), a.kind)
    if name in ('SUCC', 'PRED'):
        d = 1 if name == 'SUCC' else -1
        return wrap(v + d, a.kind) if a.kind in INTS else (v + d) & 255
    if name == 'CHR':
        return v & 255
    if name == 'LENGTH':
        return 1 if a.kind == 'char' else len(v)
    if name == 'ODD':
        return bool(v & 1)
    if name == 'UPCASE':
        return v - 32 if 97 <= v <= 122 else v
    if name == 'ORD':
        return v
    if name == 'TRUNC':
        return wrap(int(v), 'int')
    raise KeyError(name)


def compare_values(n, env):
    L, R = n.l, n.r
    if n.op == 'IN':
        return operand(L, L.kind, env) in R.const
    if 'real' in (L.kind, R.kind):
        return relation(n.op, operand(L, 'real', env), operand(R, 'real', env))
    if L.kind in ('str', 'char') and R.kind in ('str', 'char'):
        return relation(n.op, text_value(L, env), text_value(R, env))
    if L.kind not in SIZE or R.kind not in SIZE:
        return relation(n.op, operand(L, L.kind, env), operand(R, R.kind, env))
    if L.is_const() and not R.is_const():
        L, R = R, L
        op = MIRROR.get(n.op, n.op)
    else:
        op = n.op
    big = R if SIZE[R.kind] > SIZE[L.kind] else L
    unsigned = SIZE[L.kind] == SIZE[R.kind] == 1 or 'word' in (L.kind, R.kind)
    size = SIZE[big.kind]
    kind = 'byte' if size == 1 else 'long' if size == 4 else 'word' if unsigned else 'int'
    a, b = operand(L, big.kind, env), operand(R, big.kind, env)
    return relation(op, convert(a, kind), convert(b, kind))


def evaluate(n, env, target='long'):
    """The value of the tree computed for the target kind."""
    if n.leaf:
        if n.const is not None:
            return n.const
        if n.call and (n.l is not None or n.r is not None):
            return standard_value(n, env)
        if n.name not in env:
            raise KeyError(n.name)
        return env[n.name]
    T, op = n.kind, n.op
    if op in RELATIONS or op == 'IN':
        return compare_values(n, env)
    if T == 'bool':
        a, b = operand(n.l, 'bool', env), operand(n.r, 'bool', env)
        return {'AND': a and b, 'OR': a or b, 'XOR': a != b}[op]
    if T == 'str':
        return (text_value(n.l, env) + text_value(n.r, env))[:255]
    if T == 'real':
        a, b = operand(n.l, 'real', env), operand(n.r, 'real', env)
        if op == '/' and b == 0:
            raise ZeroDivisionError
        return real48({'+': a + b, '-': a - b, '*': a * b, '/': a / b if b else 0.0}[op])
    size = max(SIZE.get(n.l.kind, 2), SIZE.get(n.r.kind, 2))
    size = max(size, SIZE.get(target, 2)) if target in INTS else size
    wide = width_kind(size, T)
    if op in ('SHL', 'SHR'):
        own = width_kind(SIZE.get(T, 2), T)
        a, k = operand(n.l, own, env), operand(n.r, 'long', env)
        if op == 'SHL' and own in ('int', 'word') and n.r.is_const() and 3 <= k <= 15:
            return (a & 0xffff) << k
        if op == 'SHL':
            return wrap(a << k, own) if 0 <= k < 64 else 0
        mask = {'byte': 0xff, 'long': 0xffffffff}.get(own, 0xffff)
        return wrap((a & mask) >> k, own) if 0 <= k < 64 else 0
    if op in ('DIV', 'MOD'):
        # The run-time routines take both operands as longs, each widened
        # from its own type.
        a, b = operand(n.l, 'long', env), operand(n.r, 'long', env)
        if b == 0:
            raise ZeroDivisionError
        q = abs(a) // abs(b) * (1 if (a < 0) == (b < 0) else -1)
        return w32(q if op == 'DIV' else a - q * b)
    if op == '*':
        # Operands of one or two bytes meet in the 16 by 16 bit multiply,
        # taken as INTEGERs (unsigned when both are bytes); wider ones in
        # the run-time routine.
        sizes = SIZE.get(n.l.kind, 2), SIZE.get(n.r.kind, 2)
        as_kind = 'long' if max(sizes) == 4 else 'word' if sizes == (1, 1) else 'int'
        return w32(operand(n.l, as_kind, env) * operand(n.r, as_kind, env))
    a, b = operand(n.l, wide, env), operand(n.r, wide, env)
    return wrap({'+': a + b, '-': a - b, 'AND': a & b, 'OR': a | b, 'XOR': a ^ b}[op], wide)
