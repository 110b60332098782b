"""The folding model's parser: an expression text read as the dialect's
parser reads it, typed and folded node by node (see pfold)."""

import math

from pfold_tree import (
    CompileError, INTS, KEYWORDS, N, NamedConst, RELATIONS, RESULT, TOKEN, assignable, combine,
    compare_allowed, make_int, op_node, real48, result_code, type_class, w32)
from pfold_rules import fold, simplify_boolean

STD = {'ABS', 'CHR', 'LENGTH', 'ODD', 'UPCASE', 'ORD', 'SUCC', 'PRED', 'TRUNC', 'SIN', 'COS',
       'SQRT', 'SIZEOF', 'COPY', 'POS'}
PARAM = {'CHR': 'byte', 'LENGTH': 'str', 'ODD': 'int', 'UPCASE': 'char', 'ORD': 'char', 'TRUNC': 'real'}
RESULT_OF = {'CHR': 'char', 'LENGTH': 'byte', 'ODD': 'bool', 'UPCASE': 'char', 'ORD': 'byte',
             'TRUNC': 'int', 'SIN': 'real', 'COS': 'real', 'COPY': 'str', 'POS': 'int'}


class Parser:
    def __init__(self, text, enums=(), types=None):
        self.toks = self.scan(text)
        self.pos = 0
        self.enums = enums
        self.types = types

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
                toks.append(('real', float(real)))
            elif num is not None:
                toks.append(('int', int(num)))
            elif s is not None:
                toks.append(('text', s.replace("''", "'")))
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

    def at_op(self, ops):
        t = self.peek()
        return t[0] == 'op' and t[1] in ops

    def expression(self):
        a = fold(self.simple())
        if not self.at_op(RELATIONS + ('IN',)):
            return a
        op = self.take()[1]
        n = op_node('bool', op, a, self.simple())
        n = check_comparison(n)
        if n.leaf:
            return n
        return fold(simplify_boolean(n))

    def binary(self, op, a, b):
        ca, cb = type_class(a.kind), type_class(b.kind)
        if ca is None or cb is None:
            kind = None if not (op in ('/',) or op in RELATIONS) else 'real'
        else:
            code = result_code(op, ca, cb) if ca <= 6 and cb <= 6 else None
            if code is None:
                raise CompileError(44)
            kind = RESULT[code]
        return simplify_boolean(op_node(kind, op, a, b))

    def simple(self):
        a = self.term()
        while self.at_op(('+', '-', 'OR', 'XOR')):
            op = self.take()[1]
            a = self.binary(op, a, self.term())
        return a

    def term(self):
        a = self.not_factor()
        while self.at_op(('*', '/', 'DIV', 'MOD', 'AND', 'SHL', 'SHR')):
            op = self.take()[1]
            a = self.binary(op, a, self.not_factor())
            if a.op in ('SHL', 'SHR') and a.l.op == '*':
                a.kind = a.l.kind = 'long'
        return a

    def not_factor(self):
        notted = self.at_op(('NOT',))
        if notted:
            self.take()
        a = self.signed_factor()
        if notted:
            if a.kind not in (None, 'int', 'byte', 'bool', 'long'):
                raise CompileError(44)
            return combine(a, 8 + a.pend)
        return combine(a, a.pend)

    def signed_factor(self):
        sign = None
        if self.at_op(('+', '-')):
            sign = self.take()[1]
        a = self.factor()
        if sign == '-':
            if a.kind not in (None, 'int', 'byte', 'word', 'long', 'real'):
                raise CompileError(44)
            return combine(a, 4 + a.pend)
        return combine(a, a.pend)

    def factor(self):
        kind, v = self.take()
        if kind == 'int':
            return make_int(v)
        if kind == 'real':
            return N('real', const=real48(v))
        if kind == 'text':
            return N('char', const=ord(v)) if len(v) == 1 else N('str', const=v)
        if kind == 'op':
            if v == '(':
                a = self.expression()
                self.take(')')
                return a
            if v == '[':
                return self.set_constructor()
            raise CompileError(41)
        if kind == 'id':
            if v in ('TRUE', 'FALSE'):
                return N('bool', const=v == 'TRUE')
            for t in self.enums:
                names = [m.upper() for m in t.members]
                if v in names:
                    return N('enum', const=names.index(v), etype=t)
            if v == 'SIZEOF' and self.peek() == ('op', '(') and self.types:
                # The size of a name the caller knows: a constant INTEGER,
                # not narrowed to a BYTE.
                name = self.toks[self.pos + 1][1] if self.pos + 1 < len(self.toks) else None
                got = self.types('SIZEOF:%s' % name, None)
                if isinstance(got, NamedConst) and self.toks[self.pos + 2:self.pos + 3] == [('op', ')')]:
                    self.pos += 3
                    return N('int', const=got.size)
            if self.peek() == ('op', '(') and v in STD:
                self.take()
                return self.standard(v, self.items(')'))
            if self.peek() == ('op', '('):
                self.take()
                self.items(')')
                return self.leaf(v, None, call=True)
            got = self.types(v, []) if self.types else None
            if isinstance(got, NamedConst):
                # An untyped constant: the folded value of its definition.
                return Parser('(' + got.text + ')', self.enums, self.types).signed_factor()
            sels = []
            while self.peek() in (('op', '['), ('op', '.'), ('op', '^')):
                sel = self.take()[1]
                if sel == '[':
                    sels.append('[%s]' % ','.join(self.index_texts(']')))
                elif sel == '.':
                    sels.append('.' + self.take()[1])
                else:
                    sels.append('^')
            return self.leaf(v, sels)
        raise CompileError(41)

    def index_texts(self, close):
        start = self.pos
        self.items(close)
        return [repr(t) for t in self.toks[start:self.pos - 1]]

    def leaf(self, name, sels, call=False):
        t = self.types(name, sels) if self.types else None
        kind = getattr(t, 'kind', t)
        kind = {'array': 'other', 'record': 'other', 'text': 'other', 'list': 'ptr'}.get(kind, kind)
        n = N(kind, name=name + ''.join(sels or ()), call=call)
        if kind == 'enum':
            n.etype = t
        return n

    def items(self, close):
        out = []
        if self.peek() == ('op', close):
            self.take()
            return out
        while True:
            out.append(self.expression())
            if self.peek() == ('op', '..'):
                self.take()
                out.append(('..', self.expression()))
            if self.take()[1] == close:
                return out

    def set_constructor(self):
        members, etype = set(), None
        start = self.pos
        items = self.items(']')
        low = None
        for it in items:
            rng = isinstance(it, tuple)
            e = it[1] if rng else it
            if not e.is_const() or e.kind not in INTS + ('char', 'enum'):
                raise CompileError(22)
            kind = 'byte' if e.kind == 'int' else e.kind
            if etype is None:
                etype = (kind, e.etype)
            elif etype != (kind, e.etype):
                raise CompileError(44)
            if not 0 <= e.const <= 255:
                raise CompileError(45)
            if rng:
                if low >= e.const:
                    raise CompileError(45)
                members.update(range(low, e.const + 1))
            else:
                members.add(e.const)
            low = e.const
        n = N(etype[0] if etype else None, const=frozenset(members), etype=etype and etype[1])
        n.call = 'set'
        return n

    def standard(self, name, args):
        args = [a for a in args if not isinstance(a, tuple)]
        size = {'byte': 1, 'char': 1, 'bool': 1, 'int': 2, 'word': 2, 'long': 4, 'real': 6}
        if name == 'SIZEOF' and len(args) == 1 and args[0].leaf and args[0].kind in size:
            return N('int', const=size[args[0].kind])
        if name in ('COPY', 'POS', 'SIZEOF') or not args:
            n = N(RESULT_OF.get(name, 'int'), name=name, call=True)
            n.r = args
            return n
        a = args[0]
        if name in PARAM and not assignable(PARAM[name], a):
            raise CompileError(44)
        kind = RESULT_OF.get(name, a.kind)
        if name == 'ABS' and a.kind not in (None, 'int', 'long', 'byte', 'sub', 'real'):
            raise CompileError(44)      # no ABS of a WORD, refused where its code is made
        if not a.is_const():
            n = N(kind, name=name, call=True)
            n.etype = a.etype if kind == a.kind else None
            n.l = a
            return n
        v = a.const
        if name == 'ABS':
            if a.kind == 'real':
                a.const = abs(v)
            elif a.is_int_const():
                a.const = v if v == -(1 << 31) else abs(v)
            else:
                raise CompileError(44)
            a.pend = 0
            return a
        if name == 'CHR':
            return N('char', const=v & 255)
        if name == 'LENGTH':
            return make_int(1 if a.kind == 'char' else len(v))
        if name == 'ODD':
            return N('bool', const=bool(v & 1))
        if name == 'UPCASE':
            return N('char', const=v - 32 if 97 <= v <= 122 else v)
        if name == 'ORD':
            if a.kind in INTS + ('enum', 'char'):
                return make_int(v)
            raise CompileError(44)
        if name in ('SUCC', 'PRED'):
            d = 1 if name == 'SUCC' else -1
            if a.kind in ('char', 'bool'):
                a.const = (int(v) + d) & 255
                if a.kind == 'bool':
                    a.const = bool(a.const) if a.const < 2 else a.const
            else:
                a.const = w32(v + d)
            return a
        if name == 'TRUNC':
            if a.is_int_const():
                return make_int(v)
            if a.kind == 'real':
                return make_int(int(v))
            raise CompileError(44)
        if name in ('SIN', 'COS', 'SQRT'):
            if not a.is_num_const():
                raise CompileError(44)
            x = real48(float(v))
            f = {'SIN': math.sin, 'COS': math.cos}.get(name, lambda y: math.sqrt(abs(y)))
            return N('real', const=real48(f(x)))
        return N(kind, name=name, call=True)


def check_comparison(n):
    L, R = n.l, n.r
    if n.op == 'IN' and R.is_const() and R.kind is None:
        return N('bool', const=False)
    if L.kind == 'enum' and R.kind == 'enum':
        if L.etype is not R.etype:
            raise CompileError(44)
        return n
    ca, cb = type_class(L.kind), type_class(R.kind)
    if ca is None or cb is None:
        return n
    if ca > 7 or cb > 7 or not compare_allowed(n.op, ca, cb):
        raise CompileError(44)
    return n
