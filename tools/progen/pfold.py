"""What tarvel's constant folder makes of a generated expression.

tarvel computes an operator or a standard function (ABS CHR LENGTH ODD
UPCASE ORD SUCC PRED TRUNC) of constants at compile time, and drops the
other operand of x * 0 and x AND 0.  A folded integer of 0..255 is then a
BYTE (TRUNC(1.25) - ORD(c) is a BYTE difference), and a folded LONGINT met
where an INTEGER is wanted is error 45, even in a statement that never runs.
`value` tells the generator which of its expressions fold and to what, so
that it can class them as tarvel does and keep them in range.

The text is plain Pascal as the generator writes it (markers stripped).
Values: int, float (REAL), bool, ('c', code) for a CHAR, ('s', text) for a
string; NONCONST for anything that is computed at run time.  XOR, POS and
COPY are never folded.  Where it is unsure, it folds: classing a value that
tarvel computes at run time as a constant is harmless (see Expr.settle).
"""

import re

NONCONST = None

TOKEN = re.compile(r"\s*(?:(\d+\.\d+)|(\d+)|'((?:[^']|'')*)'|([A-Za-z_]\w*)|(<>|<=|>=|\.\.|[-+*/()\[\],.=<>]))")
KEYWORDS = {'DIV', 'MOD', 'AND', 'OR', 'XOR', 'SHL', 'SHR', 'NOT', 'IN'}
FOLDED = {'ABS', 'CHR', 'LENGTH', 'ODD', 'UPCASE', 'ORD', 'SUCC', 'PRED', 'TRUNC'}


class ByteInt(int):
    """An integer constant that may have the type BYTE there, whatever its
    value: a constant of 0..255, and what keeps the type of one (x * -1,
    x DIV -1, SUCC, PRED, ABS, a sign or NOT over it).  Only NOT still keeps
    the type there for a value outside 0..255 (NOT 5 is a BYTE -6, compared
    with a BYTE as 250); taking the others so too only makes the generator
    throw away constants it could keep."""


def w32(v):
    v &= 0xffffffff
    return v - (1 << 32) if v >= 1 << 31 else v


def made(v):
    """A constant computed by the folder: an INTEGER or LONGINT, narrowed
    to a BYTE when it lies in 0..255."""
    v = w32(v)
    return ByteInt(v) if 0 <= v <= 255 else v


def kept(x, v):
    """v in the type of the constant x."""
    v = w32(v)
    return ByteInt(v) if isinstance(x, ByteInt) else made(v)


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def is_num(v):
    return is_int(v) or isinstance(v, float)


class Parser:
    def __init__(self, text, enums):
        self.toks = self.scan(text)
        self.pos = 0
        self.enums = enums

    @staticmethod
    def scan(text):
        toks, i = [], 0
        text = text.rstrip()
        while i < len(text):
            m = TOKEN.match(text, i)
            if not m:
                raise ValueError(text[i:])
            real, num, s, ident, op = m.groups()
            if real is not None:
                toks.append(('num', float(real)))
            elif num is not None:
                toks.append(('num', made(int(num))))
            elif s is not None:
                s = s.replace("''", "'")
                toks.append(('num', ('c', ord(s)) if len(s) == 1 else ('s', s)))
            elif ident is not None:
                u = ident.upper()
                toks.append(('op', u) if u in KEYWORDS else ('id', u))
            else:
                toks.append(('op', op))
            i = m.end()
        return toks

    def peek(self):
        return self.toks[self.pos] if self.pos < len(self.toks) else ('end', None)

    def take(self, want=None):
        t = self.peek()
        if want is not None and t != ('op', want):
            raise ValueError('%s expected' % want)
        self.pos += 1
        return t

    def expression(self):
        a = self.simple()
        t = self.peek()
        if t[0] == 'op' and t[1] in ('=', '<>', '<', '<=', '>', '>=', 'IN'):
            self.take()
            b = self.simple()
            return compare(t[1], a, b)
        return a

    def simple(self):
        a = self.term()
        while self.peek()[0] == 'op' and self.peek()[1] in ('+', '-', 'OR', 'XOR'):
            op = self.take()[1]
            a = binary(op, a, self.term())
        return a

    def term(self):
        a = self.factor()
        while self.peek()[0] == 'op' and self.peek()[1] in ('*', '/', 'DIV', 'MOD', 'AND', 'SHL', 'SHR'):
            op = self.take()[1]
            a = binary(op, a, self.factor())
        return a

    def factor(self):
        kind, v = self.take()
        if kind == 'num':
            return v
        if kind == 'op':
            if v == '(':
                a = self.expression()
                self.take(')')
                return a
            if v in ('-', '+', 'NOT'):
                # A sign over a number makes an INTEGER constant at once.
                literal = self.peek()[0] == 'num'
                a = self.factor()
                return unary(v, int(a) if literal and is_int(a) else a)
            if v == '[':
                self.items(']')
                return NONCONST
            raise ValueError(v)
        if kind == 'id':
            if v in ('TRUE', 'FALSE'):
                return v == 'TRUE'
            if self.peek() == ('op', '('):
                self.take()
                args = self.items(')')
                return call(v, args)
            for t in self.enums:
                if v in [m.upper() for m in t.members]:
                    return ('e', [m.upper() for m in t.members].index(v))
            # A designator: its selectors are read and it is computed.
            while self.peek() in (('op', '['), ('op', '.')):
                if self.take()[1] == '[':
                    self.items(']')
                else:
                    self.take()
            return NONCONST
        raise ValueError(v)

    def items(self, close):
        out = []
        if self.peek() == ('op', close):
            self.take()
            return out
        while True:
            out.append(self.expression())
            if self.peek() == ('op', '..'):
                self.take()
                self.expression()
            if self.take()[1] == close:
                return out


def unary(op, a):
    if op == '+' or a is NONCONST:
        return a
    if op == '-':
        return kept(a, -a) if is_int(a) else -a if isinstance(a, float) else NONCONST
    if isinstance(a, bool):
        return not a
    return kept(a, ~a) if is_int(a) else NONCONST


def binary(op, a, b):
    # tarvel drops the other operand of x * 0 and x AND 0, and keeps the
    # type of the operand that x * 1, x DIV 1, x AND -1 and x OR 0 leave.
    if op in ('*', 'AND'):
        for x in (a, b):
            if is_num(x) and x == 0:
                return 0.0 if isinstance(a, float) or isinstance(b, float) else made(0)
    if op in ('*', 'DIV') and is_int(b) and b in (1, -1):
        return a if b == 1 else unary('-', a)
    if op == '*' and is_int(a) and a in (1, -1):
        return b if a == 1 else unary('-', b)
    if op in ('AND', 'OR') and is_int(a) and is_int(b):
        if a == (-1 if op == 'AND' else 0):
            return b
        if b == (-1 if op == 'AND' else 0):
            return a
    if a is NONCONST or b is NONCONST or op == 'XOR':
        return NONCONST
    if op == '+' and is_text(a) and is_text(b):
        return ('s', text_of(a) + text_of(b))
    if not (is_num(a) and is_num(b)):
        if isinstance(a, bool) and isinstance(b, bool) and op in ('AND', 'OR'):
            return a and b if op == 'AND' else a or b
        return NONCONST
    if op == '/' or isinstance(a, float) or isinstance(b, float):
        if op == '+':
            return a + b
        if op == '-':
            return a - b
        if op == '*':
            return a * b
        if op == '/':
            return a / b if b else NONCONST
        return NONCONST
    if op == '+':
        return made(a + b)
    if op == '-':
        return made(a - b)
    if op == '*':
        return made(a * b)
    if op in ('DIV', 'MOD'):
        if b == 0:
            return NONCONST
        q = abs(a) // abs(b) * (1 if (a < 0) == (b < 0) else -1)
        return made(q) if op == 'DIV' else made(a - q * b)
    if op == 'AND':
        return made(a & b)
    if op == 'OR':
        return made(a | b)
    if op == 'SHL':
        return made(a << (b % 32))
    if op == 'SHR':
        return made((a & 0xffffffff) >> (b % 32))
    return NONCONST


def compare(op, a, b):
    if a is NONCONST or b is NONCONST or op == 'IN':
        return NONCONST
    if is_num(a) and is_num(b):
        return {'=': a == b, '<>': a != b, '<': a < b, '<=': a <= b, '>': a > b, '>=': a >= b}[op]
    return NONCONST


def is_text(v):
    return isinstance(v, tuple) and v[0] in 'cs'


def text_of(v):
    return chr(v[1]) if v[0] == 'c' else v[1]


def call(name, args):
    if name not in FOLDED or not args or args[0] is NONCONST:
        return NONCONST
    a = args[0]
    if name == 'ABS':
        return kept(a, abs(a)) if is_int(a) else abs(a) if isinstance(a, float) else NONCONST
    if name == 'CHR':
        return ('c', a & 255) if is_int(a) else NONCONST
    if name == 'LENGTH':
        return made(len(text_of(a))) if is_text(a) else NONCONST
    if name == 'ODD':
        return bool(a & 1) if is_int(a) else NONCONST
    if name == 'UPCASE':
        if isinstance(a, tuple) and a[0] == 'c':
            return ('c', a[1] - 32 if 97 <= a[1] <= 122 else a[1])
        return NONCONST
    if name == 'ORD':
        if is_int(a):
            return made(a)
        return made(a[1]) if isinstance(a, tuple) and a[0] in 'ce' else NONCONST
    if name in ('SUCC', 'PRED'):
        d = 1 if name == 'SUCC' else -1
        if is_int(a):
            return kept(a, a + d)
        if isinstance(a, tuple) and a[0] == 'c':
            return ('c', (a[1] + d) & 255)
        return NONCONST
    if name == 'TRUNC':
        if is_int(a):
            return made(a)
        return made(int(a)) if isinstance(a, float) else NONCONST
    return NONCONST


def value(text, enums=()):
    """The folded value of the expression text, or NONCONST."""
    text = re.sub(r'\{[^}]*\}', '', text)
    try:
        p = Parser(text, enums)
        v = p.expression()
        if p.pos != len(p.toks):
            return NONCONST
        return v
    except (ValueError, IndexError, TypeError, OverflowError):
        return NONCONST
