"""Expressions.

Each integer expression knows the class of its value by the dialect's type
table: 'B' (BYTE), 'I' (INTEGER) or 'L' (LONGINT).  Every operator result is
wrapped in a check marker: {@cI(}(a + b){@)}.  The markers are comments, so
the program reads as plain Pascal; the checked build turns them into calls of
range-checking functions (see pprog.checked_text), which stop the program
with run-time error 201 when a value leaves the range the dialect keeps it
in.  Such programs are thrown away, so only programs whose every
intermediate value fits its type in both compilers are compared.
"""

import re

from ptypes import BYTE, INT, WORD, LONG, CHAR, BOOL, REAL
from pfold import value, is_int, ByteInt
import preal

# 'W' is a WORD variable (its value checked to 0..32767); any operator over
# it gives an INTEGER here.
CHECK = {'B': 'cB', 'I': 'cI', 'L': 'cL', 'S': 'cI', 'W': 'cI'}
MASK = {'B': 255, 'I': 32767, 'L': 2147483647, 'W': 32767}
RANGE = {'B': (0, 255), 'I': (-32768, 32767), 'S': (-32768, 32767), 'L': (-2147483648, 2147483647),
         'W': (0, 32767)}


def chk(fn, text):
    return '{@%s(}%s{@)}' % (fn, text)


def wrap(cls, text):
    return chk(CHECK[cls], text)


def plus_class(a, b):
    a, b = norm(a), norm(b)
    if 'L' in (a, b):
        return 'L'
    return 'B' if a == b == 'B' else 'I'


def mul_class(a, b):
    a, b = norm(a), norm(b)
    if 'L' in (a, b) or (a in 'IS' and b in 'IS'):
        return 'L'
    return 'I'


def norm(c):
    """The class of an operand inside an operation: a WORD is an INTEGER."""
    return 'I' if c == 'W' else c


def div_class(a, b):
    a, b = norm(a), norm(b)
    return 'L' if 'L' in (a, b) else 'I' if a == 'S' else a


def type_class(t):
    return {'byte': 'B', 'long': 'L'}.get(t.kind, 'I')


def uses(gen, feature):
    """Whether the generator may use feature; when so, the program is
    marked as using it."""
    if feature not in gen.features:
        return False
    gen.used.add(feature)
    return True


class Ctx:
    """What a statement or expression can see and do at one place."""

    def __init__(self, gen, vars, funcs, pure=False, routine=None):
        self.gen = gen
        self.rnd = gen.rnd
        self.vars = vars          # visible Var objects, innermost last
        self.funcs = funcs        # callable pure functions
        self.pure = pure          # a function body: writes only locals
        self.locals = set()       # names a pure body may write
        self.withs = []           # field Vars made visible by WITH
        self.loopvars = []        # FOR variables readable here
        self.routine = routine    # the Routine being built, None for main
        self.procs = []           # callable procedures
        self.depth = 0            # statement nesting
        self.index_depth = 0      # computed indexes being made
        self.loops = 0            # loops around this place
        self.with_records = 0     # records of the WITH statements around

    def child(self):
        c = Ctx(self.gen, self.vars, self.funcs, self.pure, self.routine)
        c.locals, c.withs, c.loopvars, c.procs = self.locals, list(self.withs), list(self.loopvars), self.procs
        c.depth = self.depth + 1
        c.index_depth = self.index_depth
        c.loops = self.loops
        c.with_records = self.with_records
        return c


class Expr:
    """Expression generation over one context."""

    # An expression with more computed indexes of arrays of records than
    # this may need more work registers than there are (error 98).
    RECORD_INDEXES = 2

    def __init__(self, ctx):
        self.c = ctx
        self.rnd = ctx.rnd
        self.record_indexes = 0   # computed indexes of arrays of records made
        self.side_args = False    # calls with side effects may be arguments

    # ---- designators ----------------------------------------------------

    def designators(self, pred, write=False, simple=False):
        """(text, type) pairs of variables, elements and fields whose type
        satisfies pred.  With write, only what the context may assign; with
        simple, only whole variables (for array indexes).  Index
        expressions are made for the chosen designator only (see pick)."""
        out = []
        for v in self.c.vars + self.c.withs:
            # The counter of the functions with side effects is read only
            # at the end: a read next to a call would see the calls' order.
            if v.role in ('loop', 'counter'):
                continue
            # A recursion's depth is read, never assigned: an assignment
            # could make the recursion run far deeper than the step limit.
            if write and v.role == 'const':
                continue
            if write and self.c.pure and v.name not in self.c.locals:
                continue
            if simple:
                if pred(v.type):
                    out.append(([v.name], v.type))
            else:
                self._walk([v.name], v.type, pred, out, 0)
        if not write:
            for v in self.c.loopvars:
                if pred(v.type):
                    out.append(([v.name], v.type))
        return out

    def _walk(self, path, t, pred, out, level):
        if t.kind == 'array':
            if level < 2:
                self._walk(path + [(t.index, t.elem)], t.elem, pred, out, level + 1)
        elif t.kind == 'record':
            if pred(t):
                out.append((path, t))
            if level < 2:
                for fname, ft in t.fields:
                    self._walk(path + ['.' + fname], ft, pred, out, level + 1)
        elif t.kind == 'ptr':
            if level < 2:
                self._walk(path + ['^'], t.target, pred, out, level + 1)
        elif pred(t):
            out.append((path, t))

    def render(self, path):
        text = path[0]
        for step in path[1:]:
            text += step if isinstance(step, str) else '[%s]' % self.index(*step)
        return text

    def index(self, idx, elem):
        """An index of type idx into an array of elem."""
        rnd = self.rnd
        if elem.kind != 'record':
            return self.any_index(idx)
        if self.record_indexes >= self.RECORD_INDEXES:
            return lit(rnd.randint(idx.lo, idx.hi)) if idx.kind != 'enum' else rnd.choice(idx.members)
        text = self.any_index(idx)
        if text not in idx.members and value(text, self.c.gen.enums, self.type_of) is None:
            self.record_indexes += 1
        return text

    def any_index(self, idx):
        rnd = self.rnd
        same = [p[0] for p, t in self.designators(lambda t: t is idx, simple=True)]
        if idx.kind == 'enum':
            if same and rnd.random() < 0.4:
                return rnd.choice(same)
            return rnd.choice(idx.members)
        r = rnd.random()
        if r < 0.5 or self.c.index_depth > 1:
            return lit(rnd.randint(idx.lo, idx.hi))
        if same and r < 0.75:
            return rnd.choice(same)
        # A computed index over a variable; fpc's range check throws out
        # programs that leave the bounds.
        ints = [p[0] for p, t in self.designators(lambda t: t.is_int() and t.kind != 'word', simple=True)]
        if not ints:
            return lit(rnd.randint(idx.lo, idx.hi))
        self.c.index_depth += 1
        try:
            return self.fit(rnd.choice(ints), 'L', idx)
        finally:
            self.c.index_depth -= 1

    def pick(self, pred, write=False):
        ds = self.designators(pred, write)
        if not ds:
            return None
        path, t = self.rnd.choice(ds)
        return self.render(path), t

    # ---- integers ---------------------------------------------------------

    def int_leaf(self):
        rnd = self.rnd
        if rnd.random() < 0.1:
            got = pstorage.extra_int_leaf(self)
            if got:
                return got
        r = rnd.random()
        if r < 0.25:
            v = rnd.choice([0, 1, 2, 3, 5, 7, 10, 12, 100, 200, 255, 1000, 30000, 100000])
            if rnd.random() < 0.2 and v:
                return '(-%d)' % v, ('L' if v > 32768 else 'I')
            return lit(v), ('B' if v <= 255 else 'I' if v <= 32767 else 'L')
        if r < 0.75:
            d = self.pick(lambda t: t.is_int())
            if d:
                text, t = d
                if t.kind == 'word':
                    if self.rnd.random() < 0.6 and uses(self.c.gen, 'charword'):
                        # The value checked to 0..32767, where a WORD and an
                        # INTEGER agree; unary_operand masks it.
                        return wrap('W', text), 'W'
                    # Minus, NOT, ABS and STR take no WORD here; the masked
                    # value is an INTEGER and the same in both compilers.
                    return '(%s AND 32767)' % text, 'I'
                if t.kind == 'sub':
                    return text, 'S'
                return text, type_class(t)
        if r < 0.82:
            f = self.call(lambda t: t.is_int())
            if f:
                return f
        if r < 0.86:
            return 'ORD(%s)' % self.char_expr(1), 'B'
        if r < 0.89:
            return 'LENGTH(%s)' % self.str_expr(1), 'B'
        if r < 0.91:
            # fpc finds no POS for a CHAR in a CHAR (a one-character literal).
            return 'POS(%s, %s)' % (self.str_expr(1), self.as_string(self.str_expr(1))), 'I'
        if r < 0.94:
            d = self.pick(lambda t: t.kind == 'enum')
            if d:
                return 'ORD(%s)' % d[0], 'B'
            return 'bo(%s)' % self.bool_expr(1), 'I'
        if r < 0.96:
            if rnd.random() < 0.4 and uses(self.c.gen, 'real'):
                return preal.trunc_loose(self, 1), 'I'
            return wrap('I', 'TRUNC(%s)' % self.real_expr(1)), 'I'
        return lit(rnd.randint(0, 9)), 'B'

    def settle(self, text, cls):
        """(text, class) with the class of text's type where it folds to a
        constant: a constant of 0..255 is a BYTE, so BYTE operations with it
        are masked or checked as they are for a BYTE variable, and what an
        identity leaves keeps its operator's type (0 * l is a LONGINT 0).
        None for a constant outside the range of cls: fpc's check would
        throw the program away if the statement ran, and tarvel refuses a
        LONGINT constant where it narrows one (error 45) even if it never
        runs; also for a constant of 32768..65535, an INTEGER here, and for
        a BYTE constant outside 0..255 (NOT 5 is a BYTE -6)."""
        v = value(text, self.c.gen.enums, self.type_of)
        if not is_int(v):
            return text, cls
        lo, hi = RANGE[cls]
        if not lo <= v <= hi or 32767 < v <= 65535 or isinstance(v, ByteInt) and not 0 <= v <= 255:
            return None
        return text, {'byte': 'B', 'long': 'L'}.get(v.kind, 'I')

    def type_of(self, name, selectors):
        """The type of a designator (name and its selectors) or of a call or
        cast (selectors None), for the folding model; None when unknown."""
        if name == 'BO' and selectors is None:
            return INT    # the program's BOOLEAN to INTEGER function
        named = self.c.gen.named_value(name, selectors)
        if named is not None:
            return named
        for f in self.c.funcs + self.c.gen.side_funcs:
            if f.name.upper() == name and (selectors is None or not selectors):
                return f.result
        if selectors is None:
            # A cast to an enumeration.
            return next((t for t in self.c.gen.enums if (t.name or '').upper() == name), None)
        for v in self.c.vars + self.c.withs + self.c.loopvars:
            if v.name.upper() == name:
                t = v.type
                break
        else:
            return None
        for sel in selectors:
            if sel.startswith('[') and t.kind in ('array', 'str'):
                t = t.elem if t.kind == 'array' else CHAR
            elif sel.startswith('.') and t.kind == 'record':
                fields = t.fields + [f for variant in t.variants for f in variant]
                t = dict((n.upper(), ft) for n, ft in fields).get(sel[1:])
            elif sel == '^' and t.kind in ('ptr', 'list'):
                t = t.target
            else:
                return None
            if t is None:
                return None
        return t

    def int_expr(self, depth):
        """An integer expression and its class; a constant one that would
        leave its class (see settle) is made again."""
        for _ in range(4):
            got = self.settle(*self.any_int_expr(depth))
            if got:
                return got
        return lit(self.rnd.randint(0, 9)), 'B'

    def any_int_expr(self, depth):
        rnd = self.rnd
        if depth <= 0 or rnd.random() < 0.3:
            return self.int_leaf()
        r = rnd.random()
        if r < 0.25:
            # The low bits of a sum, difference, product or left shift are the
            # same whatever width a compiler works in, so a masked result is
            # exact in both even when the operation itself overflows.
            op = rnd.choice(['+', '-', '*', '+', '-', 'SHL'])
            a, ca = self.int_expr(depth - 1)
            if op == 'SHL':
                b, cb = lit(rnd.randint(0, 7)), 'B'
                cls = div_class(ca, cb)
            else:
                b, cb = self.int_expr(depth - 1)
                cls = plus_class(ca, cb) if op != '*' else mul_class(ca, cb)
                if cls == 'L' and op == '*':
                    # fpc multiplies LONGINTs in 32 bits and its overflow
                    # check stops the program: no masked LONGINT product.
                    op = '+'
            return '((%s %s %s) AND %d)' % (a, op, b, MASK[cls]), cls
        if r < 0.45:
            op = rnd.choice(['+', '-', '+', '-', 'AND', 'OR', 'XOR'])
            a, ca = self.int_expr(depth - 1)
            b, cb = self.int_expr(depth - 1)
            cls = plus_class(ca, cb)
            if cls == 'B' and (op == '-' or op == '+' and rnd.random() < 0.7):
                # A BYTE sum or difference is a BYTE here and an integer in
                # fpc: mask it (a sum that fits is left bare now and then).
                return '((%s %s %s) AND 255)' % (a, op, b), cls
            return wrap(cls, '(%s %s %s)' % (a, op, b)), cls
        if r < 0.55:
            a, ca = self.int_expr(depth - 1)
            b, cb = self.factor(depth - 1, ca)
            cls = mul_class(ca, cb)
            return wrap(cls, '(%s * %s)' % (a, b)), cls
        if r < 0.7:
            op = rnd.choice(['DIV', 'MOD'])
            a, ca = self.int_expr(depth - 1)
            b, cb = self.divisor(depth - 1, op == 'MOD', ca)
            cls = div_class(ca, cb)
            return wrap(cls, '(%s %s %s)' % (a, op, b)), cls
        if r < 0.78:
            op = rnd.choice(['SHL', 'SHR'])
            a, ca = self.int_expr(depth - 1)
            b, cb = self.shift_count(depth - 1)
            cls = div_class(ca, cb)
            # A negative value shifts differently at each width: keep it out.
            if ca != 'B':
                a = '(%s AND %d)' % (a, 32767 if ca in 'ISW' else 2147483647)
            if op == 'SHL' and rnd.random() < 0.8:
                # The bits shifted out of the type are lost here only.
                return '((%s SHL %s) AND %d)' % (a, b, MASK[cls]), cls
            return wrap(cls, '(%s %s %s)' % (a, op, b)), cls
        if r < 0.86:
            a, ca = self.unary_operand(depth - 1)
            # NOT takes no WORD here; a WORD leaf is a plain name in the text.
            op = rnd.choice(['-', 'NOT ']) if a.startswith('{@') or a[0] in '(0123456789' else '-'
            if ca == 'B':
                # -b and NOT b stay BYTEs here (compared with a BYTE at byte
                # width), integers in fpc: their low byte agrees in both.
                return '((%s%s) AND 255)' % (op, a), 'B'
            return wrap(ca, '(%s%s)' % (op, a)), ca
        if r < 0.93:
            a, ca = self.unary_operand(depth - 1)
            # fpc cannot choose an ABS for some BYTE operations (b * c, b + c).
            fn = rnd.choice(['ABS', 'SUCC', 'PRED'] if ca != 'B' else ['SUCC', 'PRED'])
            if fn != 'ABS' and not uses(self.c.gen, 'succpred'):
                fn = 'ABS' if ca != 'B' else None
            if fn is None:
                return '(%s)' % a, ca
            if fn != 'ABS' and rnd.random() < 0.7:
                # SUCC and PRED wrap at the ends of the type here only.
                return '(%s(%s) AND %d)' % (fn, a, MASK[ca]), ca
            if fn == 'ABS' and not re.match(r'^[\w.\[\]]+$', a):
                # fpc finds no ABS for many sums of BYTE and subrange
                # values (s + b, (b + c) + i); a difference from 0 is signed.
                a = '0 - %s' % a
            return wrap(ca, '%s(%s)' % (fn, a)), ca
        a, ca = self.int_expr(depth - 1)
        return '(%s)' % a, ca

    def shift_count(self, depth):
        """A shift count of 0..7: a constant, or (with varshift) a masked
        expression or a variable checked to 0..7."""
        rnd = self.rnd
        r = rnd.random()
        if r < 0.4 or not uses(self.c.gen, 'varshift'):
            return lit(rnd.randint(0, 7)), 'B'
        if r < 0.55:
            # A loop's control variable is small more often than others.
            loops = [v for v in self.c.loopvars if v.type.kind in ('byte', 'int', 'long')]
            v = rnd.choice(loops) if loops and rnd.random() < 0.7 else None
            d = (v.name, v.type) if v else None
            d = d or self.pick(lambda t: t.kind in ('byte', 'int', 'long'))
            if d:
                return chk('cK', d[0]), type_class(d[1])
        b, cb = self.int_expr(depth)
        return '(%s AND 7)' % b, 'B' if cb == 'B' else 'L' if cb == 'L' else 'I'

    def factor(self, depth, left='B'):
        """The right operand of a checked product: small, so that the
        product seldom leaves its type (smaller for a wide left operand)."""
        rnd = self.rnd
        r = rnd.random()
        if r < 0.5:
            return lit(rnd.choice([0, 1, 2, 3, 5, 7, 10, 16] if left == 'B' else [0, 1, 2, 3])), 'B'
        if r < 0.6:
            return '(-%d)' % rnd.choice([1, 2, 3]), 'I'
        a, ca = self.int_expr(depth)
        if ca == 'S':
            return a, ca
        # A masked constant folds to a BYTE (settle): I * B is an INTEGER.  A
        # LONGINT masked is still a LONGINT here.
        return self.settle('(%s AND %d)' % (a, rnd.choice([3, 7, 15])), 'B' if ca == 'B' else 'L' if ca == 'L' else 'I')

    def unary_operand(self, depth):
        """An operand for minus, NOT, ABS, SUCC, PRED and STR: these take no
        subrange value here, so a subrange leaf is masked into an INTEGER."""
        a, ca = self.int_expr(depth)
        if ca in 'SW':
            return '(%s AND 32767)' % a, 'I'
        return a, ca

    def divisor(self, depth, for_mod, dividend):
        """A divisor that is never 0.  A BYTE divided by an INTEGER is a
        BYTE here and may be negative in fpc: a BYTE dividend gets a
        positive divisor.  fpc folds x MOD 1 of a subrange x to a constant
        of the subrange's type, which its range check refuses; and it folds
        any x MOD 1 to 0 without working out x, so that neither x's checks
        nor its calls run: no MOD divisor is 1."""
        rnd = self.rnd
        if rnd.random() < 0.5:
            v = rnd.choice([1 if not for_mod else 5, 2, 3, 4, 7, 10, 16, 100] if dividend != 'S' else [2, 3, 4, 7, 10])
            if rnd.random() < 0.2 and dividend != 'B':
                return '(-%d)' % v, 'I'
            return lit(v), 'B'
        a, ca = self.int_expr(depth)
        if dividend == 'B' and ca != 'B':
            # A LONGINT masked is still a LONGINT here (and makes the
            # quotient one); any other masked value divides a BYTE as a BYTE.
            a, ca = '(%s AND 127)' % a, 'L' if ca == 'L' else 'B'
        if for_mod and ca == 'L':
            # A MOD divisor that folds to a constant above 65535 is refused here.
            return lit(rnd.choice([3, 7, 100])), 'B'
        text, cls = self.settle(wrap(ca, '(%s OR 1)' % a), ca)
        if dividend == 'S' and value(text, self.c.gen.enums, self.type_of) in (1, -1):
            return lit(rnd.choice([2, 3, 4, 7, 10])), 'B'
        if for_mod:
            text = chk('cM', text)
        return text, cls

    # ---- other scalars ----------------------------------------------------

    def char_expr(self, depth):
        rnd = self.rnd
        r = rnd.random()
        if r < 0.25:
            return "'%s'" % rnd.choice('abcxyzAQZ09 #')
        if r < 0.6:
            d = self.pick(lambda t: t.kind == 'char')
            if d:
                return d[0]
        if depth > 0:
            if r < 0.65 and 'valuecast' in self.c.gen.features:
                got = pstorage.char_cast(self)
                if got:
                    uses(self.c.gen, 'valuecast')
                    return got
            if r < 0.7:
                return 'CHR(32 + (%s AND 63))' % self.int_expr(depth - 1)[0]
            if r < 0.8:
                return 'UPCASE(%s)' % self.char_expr(depth - 1)
            if r < 0.83:
                # The designator goes into a marker comment: it must hold none itself.
                d = self.pick(lambda t: t.kind == 'str')
                if d and '{' not in d[0]:
                    if rnd.random() < 0.4:
                        i = 'LENGTH(%s)' % d[0]
                    else:
                        # A constant index past the declared length is error 45
                        # here even where it never runs: the mask keeps within it.
                        m = rnd.choice([m for m in (0, 1, 2, 3) if m < d[1].length])
                        i = '(1 + (%s AND %d))' % (self.int_expr(depth - 1)[0], m)
                    return '%s[%s]' % (d[0], chk('cS', i + '{@, LENGTH(%s)}' % d[0]))
            if r < 0.95:
                f = self.call(lambda t: t.kind == 'char')
                if f:
                    return f[0]
        return "'%s'" % rnd.choice('bmq')

    def str_expr(self, depth):
        rnd = self.rnd
        r = rnd.random()
        if r < 0.2:
            return "'%s'" % ''.join(rnd.choice('abcdeXYZ 12') for _ in range(rnd.randint(0, 6)))
        if r < 0.6 or depth <= 0:
            d = self.pick(lambda t: t.kind == 'str')
            if d:
                return d[0]
            return "'q%d'" % rnd.randint(0, 99)
        if r < 0.66:
            f = self.call(lambda t: t.kind == 'str')
            if f:
                return f[0]
        if r < 0.8:
            if rnd.random() < 0.3 and uses(self.c.gen, 'charword'):
                # CHAR + CHAR is a STRING.
                return '%s + %s' % (self.char_expr(depth - 1), self.char_expr(depth - 1))
            return '%s + %s' % (self.str_expr(depth - 1), rnd.choice([self.str_expr(depth - 1), self.char_expr(0)]))
        # fpc's COPY of a CHAR gives '' for the index 0, where a string's
        # COPY starts at 1.
        return 'COPY(%s, %s, %s)' % (self.as_string(self.str_expr(depth - 1)), self.small(), self.small())

    @staticmethod
    def as_string(src):
        """fpc takes a one-character literal for a CHAR: it is made two
        characters long where a CHAR would be taken otherwise."""
        if len(src) == 3 and src[0] == src[2] == "'":
            return src[:2] + "a'"
        return src

    def small(self):
        """A small INTEGER value for string positions and counts."""
        if self.rnd.random() < 0.6:
            return lit(self.rnd.randint(0, 6))
        return wrap('I', '(%s AND 7)' % self.int_expr(1)[0])

    def real(self, depth):
        """A REAL expression for a width and decimals or a REAL comparison:
        an integer one gets + 0.0."""
        text = self.real_expr(depth)
        if text[0].isdigit() and '.' in text or text.startswith('{@cR('):
            return text
        d = self.pick(lambda t: t.kind == 'real')
        if d and d[0] == text:
            return text
        # An integer above the REAL range kept exact (say a LONGINT masked
        # with 2147483647) is not written alike by the two: checked.
        return chk('cR', '(%s + 0.0)' % text)

    def real_expr(self, depth):
        rnd = self.rnd
        r = rnd.random()
        if depth <= 0 or r < 0.3:
            if rnd.random() < 0.4:
                return rnd.choice(['0.5', '1.25', '2.0', '0.0', '100.75', '3.5'])
            d = self.pick(lambda t: t.kind == 'real')
            if d:
                return d[0]
            return self.int_leaf()[0]
        if r < 0.36:
            f = self.call(lambda t: t.kind == 'real')
            if f:
                return f[0]
        if r < 0.45:
            return chk('cR', '(%s / %s)' % (self.int_expr(depth - 1)[0], rnd.choice(['2', '4', '8', '16'])))
        if r < 0.75:
            if rnd.random() < 0.4 and uses(self.c.gen, 'real'):
                return self.mixed_real(depth)
            op = rnd.choice('+-*')
            other = self.factor(0)[0] if op == '*' else rnd.choice([self.real_expr(depth - 1), self.int_expr(depth - 1)[0]])
            return chk('cR', '(%s %s %s)' % (self.real(depth - 1), op, other))
        if r < 0.85:
            return chk('cR', '(-%s)' % self.real(depth - 1))
        if r < 0.92:
            return chk('cR', 'ABS(%s)' % self.real(depth - 1))
        return self.int_expr(depth - 1)[0]

    def mixed_real(self, depth):
        """An exact REAL operation with a REAL or an integer of any class on
        either side, or a division by a power of two of either."""
        rnd = self.rnd
        op = rnd.choice('+-*/')
        if op == '/':
            a = rnd.choice([self.real(depth - 1), self.int_expr(depth - 1)[0]])
            b = rnd.choice(['2', '4', '8', '16', '0.5', '0.25', '2.0', '(-4)'])
            return chk('cR', '(%s / %s)' % (a, b))
        a = self.real(depth - 1)
        if op == '*':
            b = self.factor(0)[0] if rnd.random() < 0.7 else rnd.choice(['0.5', '1.5', '(-0.25)', '2.0'])
        else:
            b = self.int_expr(depth - 1)[0] if rnd.random() < 0.6 else self.real_expr(depth - 1)
        if rnd.random() < 0.5:
            a, b = b, a
        return chk('cR', '(%s %s %s)' % (a, op, b))

    def enum_expr(self, t):
        if self.rnd.random() < 0.25 and uses(self.c.gen, 'enumcast'):
            return self.enum_cast(t)
        d = self.pick(lambda u: u is t)
        if d and self.rnd.random() < 0.6:
            return d[0]
        if self.rnd.random() < 0.2:
            f = self.call(lambda u: u is t)
            if f:
                return f[0]
        return self.rnd.choice(t.members)

    def enum_cast(self, t):
        """A cast to the enumeration t of an INTEGER or an enumeration value
        (the operands its conversion takes: a BYTE, CHAR or LONGINT is none
        of them), kept within t's ordinals."""
        rnd = self.rnd
        n = len(t.members)
        r = rnd.random()
        if r < 0.4:
            a, ca = self.int_expr(1)
            if ca != 'L':
                return '%s(((%s AND 32767) MOD %d))' % (t.name, a, n)
        if r < 0.55:
            d = self.pick(lambda u: u.kind == 'int')
            if d:
                return '%s(%s)' % (t.name, chk('cE', d[0] + '{@, %d}' % n))
        others = [u for u in self.c.gen.enums if len(u.members) <= n]
        u = rnd.choice(others)
        return '%s(%s)' % (t.name, self.enum_expr(u) if u is not t else rnd.choice(u.members))

    def bool_expr(self, depth):
        rnd = self.rnd
        r = rnd.random()
        if depth <= 0 or r < 0.15:
            d = self.pick(lambda t: t.kind == 'bool')
            if d and rnd.random() < 0.8:
                return d[0]
            return rnd.choice(['TRUE', 'FALSE'])
        if r < 0.4:
            a, ca = self.int_expr(depth - 1)
            b, cb = self.int_expr(depth - 1)
            # A comparison with a WORD on either side is unsigned here: the
            # other side is kept from being negative.
            if ca == 'W' and cb not in 'BW':
                b = '(%s AND 32767)' % b
            elif cb == 'W' and ca not in 'BW':
                a = '(%s AND 32767)' % a
            return '(%s %s %s)' % (a, rnd.choice(['=', '<>', '<', '<=', '>', '>=']), b)
        if r < 0.55:
            op = rnd.choice(['AND', 'OR', 'AND', 'OR', 'XOR', '=', '<>'])
            return '(%s %s %s)' % (self.bool_expr(depth - 1), op, self.bool_expr(depth - 1))
        if r < 0.62:
            return '(NOT %s)' % self.bool_expr(depth - 1)
        if r < 0.7:
            return 'ODD(%s)' % self.int_expr(depth - 1)[0]
        if r < 0.77:
            # A set member lies in 0..255 and fpc's range check stops a
            # test of any other value: the value is masked.
            a, ca = self.int_expr(depth - 1)
            if ca != 'B' or rnd.random() < 0.5:
                a = '(%s AND %d)' % (a, rnd.choice([15, 15, 255]))
            return '(%s IN [%s])' % (a, self.set_items(0, 12))
        if r < 0.82:
            return '(%s IN [%s])' % (self.char_expr(depth - 1), self.char_set())
        if r < 0.88:
            ops = ['=', '<>', '<', '>=']
            if uses(self.c.gen, 'charword'):
                ops += ['<=', '>']
            return '(%s %s %s)' % (self.char_expr(depth - 1), rnd.choice(ops), self.char_expr(depth - 1))
        if r < 0.92:
            op = rnd.choice(['=', '<>', '<', '>', '<='])
            a, b = self.str_expr(depth - 1), self.str_expr(depth - 1)
            if op not in ('=', '<>'):
                # A one-character literal is a CHAR, and a CHAR is not
                # ordered against a STRING here (error 44).
                a, b = [x[:-1] + "z'" if re.match(r"^'.'$", x) else x for x in (a, b)]
            return '(%s %s %s)' % (a, op, b)
        if r < 0.95:
            g = self.c.gen
            if rnd.random() < 0.3 and uses(g, 'real'):
                if rnd.random() < 0.5:
                    return preal.compare_loose(self, depth - 1)
                # A REAL compared with an INTEGER or a BYTE as it stands.
                i, ci = self.int_expr(depth - 1)
                if ci != 'L':
                    a, b = self.real(depth - 1), i
                    return '(%s %s %s)' % ((a, rnd.choice(['=', '<>', '<', '<=', '>', '>=']), b)[::rnd.choice([1, -1])])
            if rnd.random() < 0.2 and 'pointer' in g.features:
                p = pdata_compare(self)
                if p:
                    return p
            # REAL is never compared with a LONGINT: both sides are made REAL.
            other = rnd.choice([self.real_expr(depth - 1), self.small()])
            return '(%s %s (%s) + 0.0)' % (self.real(depth - 1), rnd.choice(['=', '<', '>=']), other)
        if r < 0.98:
            et = rnd.choice(self.c.gen.enums)
            return '(%s %s %s)' % (self.enum_expr(et), rnd.choice(['=', '<>', '<', '>=']), self.enum_expr(et))
        f = self.call(lambda t: t.kind == 'bool')
        return f[0] if f else 'TRUE'

    def set_items(self, lo, hi):
        rnd = self.rnd
        items = []
        a = lo + rnd.randint(0, 3)
        for _ in range(rnd.randint(1, 3)):
            if rnd.random() < 0.5:
                b = a + rnd.randint(1, 5)
                items.append('%d..%d' % (a, b))
                a = b
            else:
                items.append(str(a))
            a += rnd.randint(1, 4)
        return ', '.join(items)

    def char_set(self):
        rnd = self.rnd
        return ', '.join(rnd.sample(["'a'..'m'", "'x'", "'A'..'Z'", "'0'..'9'", "' '"], rnd.randint(1, 3)))

    def fit(self, text, cls, t):
        """An integer value masked into the range of t where its class may
        hold values that t does not, so that no program is thrown away for
        a value that does not fit."""
        k = t.kind
        if cls == 'S' and k in ('long', 'real'):
            # A LONGINT takes no subrange value here: the masked value is an INTEGER.
            return '(%s AND 32767)' % text
        if k == 'byte' and cls != 'B':
            return '(%s AND 255)' % text
        if k in ('int', 'word') and cls == 'L' or k == 'word' and cls == 'I':
            return '(%s AND 32767)' % text
        if k == 'sub':
            m = 1
            while m * 2 - 1 <= t.hi - t.lo:
                m *= 2
            return '(%s + (%s AND %d))' % (lit(t.lo), text, m - 1)
        return text

    def expr_of(self, t, depth=2):
        """An expression that may be assigned to (or passed as) type t."""
        k = t.kind
        if t.is_int():
            return self.fit(*self.int_expr(depth), t)
        if k == 'char':
            return self.char_expr(depth)
        if k == 'bool':
            return self.bool_expr(depth)
        if k == 'real':
            return self.real_expr(depth)
        if k == 'str':
            return self.str_expr(depth)
        if k == 'enum':
            return self.enum_expr(t)
        raise ValueError(k)

    # ---- calls ------------------------------------------------------------

    def call(self, pred):
        fs = [f for f in self.c.funcs if pred(f.result)]
        if not fs or self.c.gen.call_budget <= 0:
            return None
        self.c.gen.call_budget -= 1
        f = self.rnd.choice(fs)
        args = self.args(f)
        if args is None:
            return None
        text = '%s(%s)' % (f.name, args) if f.params else f.name
        if f.result.kind == 'word':
            # Minus, NOT and ABS take no WORD: as for a WORD variable.
            return '(%s AND 32767)' % text, 'I'
        return text, type_class(f.result) if f.result.is_int() else None

    def side_call(self):
        """A call of a function with a side effect (it adds to a global
        counter, whose sum does not depend on the order of the calls), or
        None.  Its arguments are plain expressions; a call of one may be
        the argument of another."""
        fs = self.c.gen.side_funcs
        if not fs or self.c.pure or self.c.gen.call_budget <= 0:
            return None
        self.c.gen.call_budget -= 1
        f = self.rnd.choice(fs)
        inner = self.side_call() if self.rnd.random() < 0.2 else None
        args = []
        for p in f.params:
            if p.role == 'varparam':
                args.append(self.c.gen.side_counter.name)
            elif inner and p.type is INT:
                args.append(inner)
                inner = None
            else:
                args.append(self.expr_of(p.type, 1))
        return '%s(%s)' % (f.name, ', '.join(args))

    def args(self, r):
        out = []
        for p in r.params:
            if p.role == 'varparam':
                d = self.pick(lambda t, pt=p.type: t is pt, write=True)
                if not d:
                    return None
                out.append(d[0])
            elif p.name.startswith('n') and r.recursive and p is r.params[0]:
                out.append(lit(self.rnd.randint(0, 5)))
            elif self.side_args and p.type is INT and self.rnd.random() < 0.4 and uses(self.c.gen, 'sidefx'):
                out.append(self.side_call() or self.expr_of(p.type, 1))
            else:
                out.append(self.expr_of(p.type, 1))
        return ', '.join(out)


def lit(v):
    return str(v) if v >= 0 else '(%d)' % v


def pdata_compare(e):
    """A pointer comparison (pdata builds on this module)."""
    import pdata
    got = pdata.pointer_compare(e)
    if got:
        uses(e.c.gen, 'pointer')
    return got


import pstorage  # noqa: E402  (it builds on this module)
