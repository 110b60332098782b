"""The folding model's trees, type tables and unary operators (see pfold)."""

import math
import re

NONCONST = None

TOKEN = re.compile(r"\s*(?:(\d+\.\d+(?:[eE][-+]?\d+)?)|(\d+)|'((?:[^']|'')*)'|([A-Za-z_]\w*)"
                   r"|(<>|<=|>=|\.\.|[-+*/()\[\],.=<>^]))")
KEYWORDS = {'DIV', 'MOD', 'AND', 'OR', 'XOR', 'SHL', 'SHR', 'NOT', 'IN'}
INTS = ('byte', 'int', 'word', 'sub', 'long')
RELATIONS = ('=', '<>', '<', '<=', '>', '>=')


class CompileError(Exception):
    """The compile error (its number) that the expression must give."""


class Int(int):
    """An integer constant and the kind of its type."""
    kind = 'int'


class ByteInt(Int):
    """An integer constant of type BYTE, whatever its value: NOT 5 is a
    BYTE -6, compared with a BYTE as 250."""
    kind = 'byte'


class LongInt(Int):
    kind = 'long'


def typed_int(v, kind):
    cls = {'byte': ByteInt, 'long': LongInt}.get(kind)
    if cls:
        return cls(v)
    x = Int(v)
    x.kind = kind
    return x


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def w32(v):
    v &= 0xffffffff
    return v - (1 << 32) if v >= 1 << 31 else v


def wrap(v, kind):
    """v held in a value of the kind, as the target holds it."""
    if kind == 'byte':
        return v & 0xff
    if kind in ('int', 'sub'):
        v &= 0xffff
        return v - 0x10000 if v >= 0x8000 else v
    if kind == 'word':
        return v & 0xffff
    return w32(v)


def real48(v):
    """v rounded to the 6-byte REAL: 40 significant bits, tiny values 0."""
    if v == 0 or math.isinf(v) or math.isnan(v):
        return v
    m, e = math.frexp(v)
    v = math.ldexp(round(m * (1 << 40)), e - 40)
    return 0.0 if abs(v) < 2.0 ** -128 else v


# ---- types ---------------------------------------------------------------

def type_class(kind):
    """0 BOOLEAN, 1 CHAR, 2 INTEGER (also WORD and subranges), 3 BYTE,
    4 STRING, 5 REAL, 6 LONGINT, 7 pointer, 8 enumeration, 9 structured;
    None for unknown."""
    if kind is None:
        return None
    return {'bool': 0, 'char': 1, 'int': 2, 'word': 2, 'sub': 2, 'byte': 3, 'str': 4,
            'real': 5, 'long': 6, 'ptr': 7, 'enum': 8}.get(kind, 9)


RESULT = {0: 'bool', 1: 'char', 2: 'int', 3: 'byte', 4: 'str', 5: 'real', 6: 'long'}


def result_code(op, a, b):
    """The result class of a op b by the operator table, or None (error)."""
    num = (2, 3, 5, 6)
    if op in ('+', '-'):
        if op == '+' and a in (1, 4) and b in (1, 4):
            return 4
        if a in num and b in num:
            return 5 if 5 in (a, b) else 6 if 6 in (a, b) else 3 if a == b == 3 else 2
        return None
    if op == '*':
        if a in num and b in num:
            if 5 in (a, b):
                return 5
            if 6 in (a, b) or a == b == 2:
                return 6
            return 2
        return None
    if op in ('DIV', 'MOD', 'SHL', 'SHR'):
        if a in (2, 3, 6) and b in (2, 3, 6):
            return 6 if 6 in (a, b) else a
        return None
    if op in ('AND', 'OR', 'XOR'):
        if a == b == 0:
            return 0
        if a in (2, 3, 6) and b in (2, 3, 6):
            return 3 if a == b == 3 else 6 if 6 in (a, b) else 2
        return None
    if op == '/':
        return 5 if a in num and b in num else None
    return None


def compare_allowed(op, a, b):
    if op == 'IN':
        return (a, b) in ((0, 0), (1, 1)) or a in (2, 3, 6) and b == 3
    if (a, b) in ((0, 0), (1, 1), (4, 4)):
        return True
    if op in ('=', '<>') and (a, b) in ((1, 4), (4, 1), (7, 7)):
        return True
    return (a in (2, 3) and b in (2, 3, 5, 6) or a == 5 and b in (2, 3, 5)
            or a == 6 and b in (2, 3, 6))


ASSIGN = {0: (0,), 1: (1,), 2: (2, 3, 6), 3: (2, 3, 6), 4: (1, 4), 5: (2, 3, 5, 6), 6: (2, 3, 6)}


def assignable(target, node):
    """Whether node may be passed for a parameter of the target kind."""
    if node.kind is None:
        return True
    if target == 'char' and node.kind == 'enum':
        return True
    return type_class(node.kind) in ASSIGN[type_class(target)]


# ---- trees ---------------------------------------------------------------

class N:
    """A node: a leaf (a constant when `const` is not None, else a
    variable or call known by `name`) or an operator node."""
    __slots__ = ('kind', 'etype', 'const', 'pend', 'op', 'l', 'r', 'name', 'call', 'kept')

    def __init__(self, kind, const=None, op=None, l=None, r=None, name=None, etype=None, call=False):
        self.kind, self.const, self.op, self.l, self.r = kind, const, op, l, r
        self.name, self.etype, self.call, self.pend = name, etype, call, 0
        self.kept = False    # what an identity kept: it has its node's type for good

    @property
    def leaf(self):
        return self.op is None

    def is_const(self):
        return self.op is None and self.const is not None

    def is_int_const(self):
        return self.is_const() and self.kind in INTS + ('enum',)

    def is_num_const(self):
        return self.is_int_const() or self.is_const() and self.kind == 'real'


class NamedConst:
    """What a types callback answers for the name of an untyped constant
    (the text of its defining expression) or for SIZEOF of a name (the
    size, an INTEGER)."""

    def __init__(self, text=None, size=None):
        self.text, self.size = text, size


def op_node(kind, op, l, r):
    return N(kind, op=op, l=l, r=r)


def make_int(v):
    v = w32(v)
    return N('int' if -32768 <= v <= 65535 else 'long', const=v)


def same_type(a, b):
    return a.kind == b.kind and (a.kind != 'enum' or a.etype is b.etype)


def trees_equal(a, b, flags=True):
    if a is None or b is None:
        return a is b
    if flags and a.pend != b.pend or not same_type(a, b) or a.leaf != b.leaf:
        return False
    if not a.leaf:
        if a.op != b.op:
            return False
        if trees_equal(a.l, b.l) and trees_equal(a.r, b.r):
            return True
        return a.op in ('+', '*') and trees_equal(a.l, b.r) and trees_equal(a.r, b.l)
    if a.call or b.call:
        return False
    if a.const is not None or b.const is not None:
        return a.const is not None and b.const is not None and a.const == b.const
    return a.name == b.name


def family(op):
    return {'+': 0, '-': 1, '*': 2, '/': 3, 'DIV': 3, 'MOD': 4, 'AND': 5, 'OR': 6}.get(op, 9)


NEGATE = {'=': '<>', '<>': '=', 'XOR': '=', '<': '>=', '<=': '>', '>': '<=', '>=': '<',
          'OR': 'AND', 'AND': 'OR'}
MIRROR = {'<': '>', '>': '<', '<=': '>=', '>=': '<='}


# ---- unary operators -------------------------------------------------------

def apply_pending(n):
    """A constant absorbs its pending minus and NOT; an INTEGER constant of
    0..255 becomes a BYTE."""
    if not n.is_const():
        return n
    if n.kind in INTS + ('enum',):
        v = n.const
        if n.pend & 1:
            v = w32(-v)
        if n.pend & 2:
            v = w32(~v)
        n.const = v
        if n.kind == 'int' and (v >> 8) & 0xff == 0 and not n.kept:
            n.kind = 'byte'
    elif n.kind == 'real':
        if n.pend & 1:
            n.const = -n.const
    elif n.kind == 'bool':
        if n.pend & 2:
            n.const = not n.const
    else:
        return n
    n.pend = 0
    return n


def combine(n, code):
    """The parent's flags (code // 4) over the operand's (code % 4)."""
    if code in (0, 5, 10):
        n.pend = 0
    elif code in (1, 4):
        n.pend = 1
    elif code in (2, 8):
        n.pend = 2
    elif code in (6, 9):
        n.pend = 0
        n = op_node(n.kind, '+' if code == 6 else '-', n, apply_pending(make_int(1)))
        return n
    else:
        raise CompileError(902)
    return apply_pending(n) if n.leaf else push_not_inward(n)


def push_not_inward(n):
    if not n.pend & 2 or n.kind != 'bool':
        return n
    if n.leaf:
        return apply_pending(n)
    if n.op == 'IN':
        return n
    n.pend = 0
    n.op = NEGATE[n.op]
    if n.op in ('AND', 'OR'):
        for side in ('l', 'r'):
            c = getattr(n, side)
            c.pend ^= 2
            setattr(n, side, push_not_inward(c))
    return n


def replace_by(n, kept, negate=False, notted=False):
    """n replaced by its operand kept, which takes n's type and flags.
    Over a computed operand the node's type is kept for good (0 * i stays
    an INTEGER, w * 1 is no WORD); between two constants the result is a
    constant like any folded one ((-1) * (-1) is an INTEGER 1)."""
    both_const = n.l.is_const() and n.r.is_const()
    kept.kind, kept.etype, kept.kept = n.kind, n.etype, not both_const
    if kept.is_const() and kept.kind == 'real' and is_int(kept.const):
        kept.const = float(kept.const)
    if kept.is_const() and kept.kind == 'str' and is_int(kept.const):
        kept.const = chr(kept.const)    # a CHAR kept by '' + c is a string
    kept = combine(kept, n.pend * 4 + kept.pend)
    if negate:
        kept = combine(kept, 4 + kept.pend)
    if notted:
        kept = combine(kept, 8 + kept.pend)
    if both_const and n.kind in INTS and kept.is_int_const():
        return make_int(kept.const)
    return kept


def const_like(n, v):
    """The constant v in n's type (an identity's constant result)."""
    return replace_by(n, N(n.kind, const=v))


def relation(op, a, b):
    return {'=': a == b, '<>': a != b, '<': a < b, '<=': a <= b, '>': a > b, '>=': a >= b}[op]
