"""The folding model's rules: folding one node, the identities, the
re-associations that let constants meet and the folding driver (see pfold)."""

from pfold_tree import (
    CompileError, MIRROR, N, RELATIONS, apply_pending, const_like, family, make_int, op_node,
    real48, relation, replace_by, trees_equal, w32)


def fold_node(n):
    if n.leaf:
        return n
    op, L, R = n.op, n.l, n.r
    if op in ('AND', 'OR') and L.kind == 'bool' or op in RELATIONS and L.kind == 'bool':
        return simplify_boolean(n)
    if op in ('+', '-', '*', '/') and n.kind == 'real' or op == '/':
        return fold_real(n)
    if op == '+' and n.kind == 'str':
        return fold_string(n)
    if op in ('+', '-'):
        return fold_ints(n)
    if op == '*':
        for k, other, first in ((L, R, True), (R, L, False)):
            if k.is_int_const() and k.const in (1, -1):
                return replace_by(n, other, negate=k.const == -1)
            if k.is_int_const() and k.const == 0:
                return const_like(n, 0)
        return fold_ints(n)
    if op == 'DIV':
        if R.is_int_const() and R.const == 0:
            raise CompileError(54)
        if R.is_int_const() and R.const in (1, -1):
            return replace_by(n, L, negate=R.const == -1)
        if R.is_int_const() and abs(R.const) >= 256 and L.kind == 'byte':
            return const_like(n, 0)
        return fold_ints(n)
    if op == 'MOD':
        if R.is_int_const() and R.const == 0:
            raise CompileError(54)
        return fold_ints(n)
    if op in ('AND', 'OR'):
        if L.leaf and R.leaf and trees_equal(L, R):
            return replace_by(n, R)
        if L.leaf and R.leaf and (L.pend ^ R.pend) == 2 and trees_equal(L, R, flags=False):
            return const_like(n, 0 if op == 'AND' else -1)
        absorbs, neutral = (0, -1) if op == 'AND' else (-1, 0)
        if L.is_int_const() and L.const == absorbs or R.is_int_const() and R.const == neutral:
            return replace_by(n, L)
        if L.is_int_const() and L.const == neutral or R.is_int_const() and R.const == absorbs:
            return replace_by(n, R)
        return fold_ints(n)
    if op in ('SHL', 'SHR'):
        if L.is_int_const() and R.is_int_const():
            k = R.const % 32
            v = L.const << k if op == 'SHL' else (L.const & 0xffffffff) >> k
            return make_int(v)
        return n
    if op in RELATIONS:
        return fold_compare(n)
    return n


def fold_ints(n):
    L, R = n.l, n.r
    if not (L.is_int_const() and R.is_int_const()):
        return n
    a, b = L.const, R.const
    if n.op in ('DIV', 'MOD'):
        q = abs(a) // abs(b) * (1 if (a < 0) == (b < 0) else -1)
        return make_int(q if n.op == 'DIV' else a - q * b)
    return make_int({'+': a + b, '-': a - b, '*': a * b, 'AND': a & b, 'OR': a | b}[n.op])


def is_zero(x):
    return x.is_num_const() and x.const == 0


def is_unit(x):
    return x.is_num_const() and abs(x.const) == 1


def fold_real(n):
    op, L, R = n.op, n.l, n.r
    if op == '+':
        if is_zero(L):
            return replace_by(n, R)
        if is_zero(R):
            return replace_by(n, L)
    elif op == '-':
        if is_zero(R):
            return replace_by(n, L)
        if is_zero(L):
            return replace_by(n, R, negate=True)
    elif op == '*':
        if is_unit(L):
            return replace_by(n, R, negate=L.const < 0)
        if is_zero(L):
            return replace_by(n, L)
        if is_unit(R):
            return replace_by(n, L, negate=R.const < 0)
        if is_zero(R):
            return replace_by(n, R)
    elif op == '/':
        if is_zero(R):
            raise CompileError(54)
        if is_unit(R):
            return replace_by(n, L, negate=R.const < 0)
    if L.is_num_const() and R.is_num_const():
        a, b = real48(float(L.const)), real48(float(R.const))
        return N('real', const=real48({'+': a + b, '-': a - b, '*': a * b, '/': a / b}[op]))
    return n


def text_of(x):
    return chr(x.const) if x.kind == 'char' else x.const


def fold_string(n):
    L, R = n.l, n.r
    if L.is_const() and L.kind == 'str' and L.const == '':
        return replace_by(n, R)
    if R.is_const() and R.kind == 'str' and R.const == '':
        return replace_by(n, L)
    if L.is_const() and R.is_const():
        return N('str', const=(text_of(L) + text_of(R))[:255])
    return n


def fold_compare(n):
    L, R = n.l, n.r
    if L.kind == 'real':
        if L.is_num_const() and R.is_num_const():
            return N('bool', const=relation(n.op, real48(float(L.const)), real48(float(R.const))))
        return n
    if L.kind == 'str':
        if L.is_const() and R.is_const():
            return N('bool', const=relation(n.op, text_of(L), text_of(R)))
        return n
    if L.is_int_const() and R.is_int_const():
        return N('bool', const=relation(n.op, L.const, R.const))
    if L.is_const() and not R.is_const() and R.kind == 'byte':
        n.l, n.r, n.op = R, L, MIRROR.get(n.op, n.op)
        L, R = n.l, n.r
    if R.is_int_const() and L.kind == 'byte' and not L.is_const():
        b, op = R.const, n.op
        if op in ('=', '<>'):
            if (b >> 8) & 0xff:
                return N('bool', const=op == '<>')
        elif op == '<' and (b <= 0 or b > 255):
            return N('bool', const=b > 0)
        elif op == '<=' and (b < 0 or b >= 255):
            return N('bool', const=b >= 0)
        elif op == '>' and (b < 0 or b >= 255):
            return N('bool', const=b < 0)
        elif op == '>=' and (b <= 0 or b > 255):
            return N('bool', const=b <= 0)
    return n


def simplify_boolean(n):
    if n.leaf or n.l.kind != 'bool' or n.op == 'IN':
        return n
    op, L, R = n.op, n.l, n.r
    if L.is_const() and R.is_const():
        b, c = int(L.const), int(R.const)
        if op in RELATIONS:
            return N('bool', const=relation(op, b, c))
        return N('bool', const=bool({'OR': b | c, 'AND': b & c, 'XOR': b ^ c}[op]))
    lt, lf = L.is_const() and L.const, L.is_const() and not L.const
    rt, rf = R.is_const() and R.const, R.is_const() and not R.const
    if op == '=':
        return replace_by(n, R) if lt else replace_by(n, R, notted=True) if lf else \
            replace_by(n, L) if rt else replace_by(n, L, notted=True) if rf else n
    if op in ('<>', 'XOR'):
        return replace_by(n, R) if lf else replace_by(n, R, notted=True) if lt else \
            replace_by(n, L) if rf else replace_by(n, L, notted=True) if rt else n
    if op == '<':
        return N('bool', const=False) if lt or rf else replace_by(n, R) if lf else \
            replace_by(n, L, notted=True) if rt else n
    if op == '<=':
        return N('bool', const=True) if lf or rt else replace_by(n, R) if lt else \
            replace_by(n, L, notted=True) if rf else n
    if op == '>':
        return N('bool', const=False) if lf or rt else replace_by(n, L) if rf else \
            replace_by(n, R, notted=True) if lt else n
    if op == '>=':
        return N('bool', const=True) if lt or rf else replace_by(n, L) if rt else \
            replace_by(n, R, notted=True) if lf else n
    if op in ('AND', 'OR'):
        keep_r = lt or rf if op == 'AND' else lf or rt
        keep_l = lf or rt if op == 'AND' else lt or rf
        if trees_equal(L, R) or keep_r:
            return simplify_boolean(replace_by(n, R))
        if (L.pend ^ R.pend) & 2 and trees_equal(L, R, flags=False):
            return N('bool', const=op == 'OR')
        if keep_l:
            return simplify_boolean(replace_by(n, L))
    return n


# ---- re-association and the folding driver --------------------------------

def fold(n, depth=0):
    if depth > 60:
        raise ValueError('re-association does not end')
    if n is None:
        return n
    if n.leaf:
        return apply_pending(n)
    n.l = fold(n.l, depth + 1)
    n.r = fold(n.r, depth + 1)
    L, R = n.l, n.r
    if L.leaf and R.leaf:
        return fold_node(n)
    if L.leaf:
        # The node itself is folded after the rules too, in the shape they
        # left: a / (0.0 / y) rotated to (a * y) / 0.0 is a division by zero.
        shaped = None if R.pend else leaf_operator(n, depth)
        return fold_node(n if shaped is None else shaped)
    if R.leaf:
        return operator_leaf(n, depth)
    return n


def invert(n):
    n.op = {'+': '-', '-': '+', '/': '*', 'DIV': '*'}.get(n.op) or ('/' if n.kind == 'real' else 'DIV')


def swap(n, depth):
    n.l, n.r = n.r, n.l
    return fold(n, depth + 1)


def rotate(n, depth):
    R = n.r
    n.l, R.l = R.l, n.l
    invert(R)
    R.kind = n.kind    # R now holds n's own operand
    return swap(n, depth)


def leaf_operator(n, depth):
    """a op (x op2 y): the operator operand goes to the left, or a rotation
    lets the constant a meet y."""
    a, R = n.l, n.r
    if n.kind == 'str':
        if n.op == '+' and R.op == '+':
            n.l, n.r = op_node('str', '+', a, R.l), R.r
            return fold(n, depth + 1)
        return None
    code = family(n.op) * 10 + family(R.op)
    if code in (0, 1, 22, 23, 55, 66):
        return swap(n, depth)
    if code in (10, 11):
        return rotate(n, depth)
    if code == 32:
        if n.kind == 'real':
            return rotate(n, depth) if R.kind == 'real' else None
        x, y = R.l, R.r
        if a.is_int_const() and a.const:
            if x.is_int_const() and x.const and a.const % x.const == 0 or \
                    not x.is_const() and y.is_int_const() and y.const and a.const % y.const == 0:
                return rotate(n, depth)
        return None
    if code == 33:
        return rotate(n, depth) if n.kind == 'real' and n.op == '/' and R.op == '/' else None
    if n.op in ('=', '<>') and R.op == 'OR':
        return swap(n, depth)
    return None


def operator_leaf(n, depth):
    """(p op1 q) op c where p or q is a constant k."""
    L, c = n.l, n.r
    if L.pend:
        return fold_node(n) if L.l.is_const() or L.r.is_const() else n
    if L.l.is_const():
        k, x, k_left = L.l, L.r, True
    elif L.r.is_const():
        k, x, k_left = L.r, L.l, False
    else:
        return n
    fl, fn = family(L.op), family(n.op)
    if not c.is_const():
        if fl == fn and fl in (0, 2, 5, 6) and n.kind in ('int', 'byte'):
            if k_left:
                L.l, n.r = c, k
            else:
                L.r, n.r = c, k
            L.kind = n.kind
        return fold_node(n)
    code = fl * 10 + fn
    if code in (0, 22, 55, 66) and n.kind != 'str' and L.op == n.op:
        if k_left:
            L.r, n.r = c, x
        else:
            L.l, n.r = c, x
        L.kind = n.kind
        return fold(n, depth + 1)
    if code == 0 and n.kind == 'str':
        return string_tail(n, depth)
    if code == 1:
        n.l, n.r = op_node(n.kind, '-', k, c), x
        n.op = '+'
        return fold(n, depth + 1)
    if code == 10:
        if k_left:
            n.l, n.r, n.op = op_node(n.kind, '+', k, c), x, '-'
        else:
            n.l, n.r = op_node(n.kind, '-', c, k), x
        return fold(n, depth + 1)
    if code == 11:
        if k_left:
            n.l = fold(op_node(n.kind, '-', k, c), depth + 1)
            n.r = x
            return fold_node(n)
        n.l, n.r = x, op_node(n.kind, '+', c, k)
        return fold(n, depth + 1)
    if code == 23 and L.op == '*':
        if n.kind == 'real':
            n.l, n.r, n.op = op_node(n.kind, '/', k, c), x, '*'
            return fold(n, depth + 1)
        if n.op == 'DIV' and k.is_int_const() and c.is_int_const():
            if c.const == 0:
                raise CompileError(54)
            if k.const % c.const == 0:
                n.l, n.r, n.op = x, make_int(int(k.const / c.const)), '*'
                n.r = apply_pending(n.r)
                return fold_node(n)
            if k.const and c.const % k.const == 0:
                n.l, n.r = x, apply_pending(make_int(int(c.const / k.const)))
                return fold_node(n)
    if code == 32 and L.op == '/':
        if k_left:
            n.l, n.r, n.op = op_node(n.kind, '*', k, c), x, '/'
        else:
            n.l, n.r = op_node(n.kind, '/', c, k), x
        return fold(n, depth + 1)
    if code == 33 and L.op == n.op:
        if k_left:
            if n.kind != 'real':
                if c.const == 0:
                    raise CompileError(54)
                if k.const % c.const:
                    return fold_node(n)
            n.l, n.r = op_node(n.kind, n.op, k, c), x
        else:
            n.l, n.r = x, op_node(n.kind, '*', c, k)
        return fold(n, depth + 1)
    if code == 56 and L.op == 'AND' and k.is_int_const() and c.is_int_const():
        if w32(k.const | c.const) == -1:
            n.l = x
        return fold_node(n)
    if n.op in ('=', '<>') and L.op == 'OR' and c.is_int_const() and c.const == 0 \
            and k.is_int_const() and k.const != 0:
        n.l = k
    return fold_node(n)


def string_tail(n, depth):
    L, c = n.l, n.r
    p, q = L.l, L.r
    empty = lambda x: x.is_const() and x.kind == 'str' and x.const == ''
    if empty(q) and empty(c):
        return p
    if empty(c):
        return L
    if empty(q):
        n.l = p
        return fold_node(n)
    if q.is_const():
        L.r = N('str', const=(text_of(q) + text_of(c))[:255])
        return fold(L, depth + 1)
    return n
