"""Statements.

Every statement is a list of source lines; a simple statement is one line
ending in ";", a structured one opens a BEGIN on its first line and closes
with "END;" (IF-ELSE and CASE keep one arm per BEGIN-END pair), so that the
reducer can drop any line or run of lines and the compilers tell it at once
when the result no longer parses.  Loops carry their own counter: WHILE and
REPEAT set and step it on their first line, FOR uses a control variable
that nothing else reads or writes, so every program ends.

Each generator returns (lines, weight): weight estimates how many
statements a run executes, which keeps programs well inside the
simulator's step limit.
"""

from ptypes import Var, INT, BYTE, LONG
from pexpr import Expr, wrap, lit, chk, uses
import pdata
import pio
import preal

MAX_LOOP = 8

# The feature that each kind of statement belongs to.
FEATURE_OF = {'string': 'strproc', 'read': 'read', 'file': 'files', 'side': 'sidefx',
              'list': 'pointer', 'ptrcopy': 'pointer', 'variant': 'variant'}


class Stmts:
    def __init__(self, gen):
        self.gen = gen
        self.rnd = gen.rnd

    def block(self, ctx, count, budget):
        """count statements within budget; (lines, weight)."""
        lines, weight = [], 0
        for _ in range(count):
            if weight >= budget:
                break
            l, w = self.statement(ctx, budget - weight)
            lines += l
            weight += w
        return lines, weight

    def statement(self, ctx, budget):
        rnd = self.rnd
        e = Expr(ctx)
        nest = ctx.depth < 3 and budget > 10
        kinds = ['assign'] * 6 + ['print'] * 3
        if 'strproc' in self.gen.features:
            kinds += ['string']
        if nest:
            kinds += ['if', 'if', 'ifelse', 'case', 'for', 'for', 'while', 'repeat', 'with']
        g = self.gen
        if g.lists and not ctx.pure:
            kinds += ['list'] * 2
        if 'pointer' in g.features and g.ptrs:
            kinds += ['ptrcopy']
        if 'variant' in g.features:
            kinds += ['variant'] * 2
        if 'read' in g.features and ctx.routine is None and ctx.depth == 0:
            kinds += ['read'] * 2
        if 'files' in g.features and not ctx.pure:
            kinds += ['file']
        if g.side_funcs and not ctx.pure:
            kinds += ['side']
        if ctx.procs and not ctx.pure:
            kinds += ['call'] * 3
        if ctx.routine is not None and not ctx.routine.is_function:
            kinds += ['exit']
        kind = rnd.choice(kinds)
        out = getattr(self, 's_' + kind)(ctx, e, budget)
        if out is not None and kind in FEATURE_OF:
            uses(self.gen, FEATURE_OF[kind])
        if out is None:
            return self.s_assign(ctx, e, budget) or ([], 0)
        return out

    # ---- simple statements ----------------------------------------------

    def s_assign(self, ctx, e, budget):
        d = e.pick(lambda t: t.is_scalar(), write=True)
        if not d:
            return None
        text, t = d
        return ['%s := %s;' % (text, e.expr_of(t))], 1

    def s_print(self, ctx, e, budget):
        if ctx.pure:
            return None
        rnd = self.rnd
        items = ["'%s'" % self.gen.names.new('w')]
        for _ in range(rnd.randint(1, 3)):
            r = rnd.random()
            if r < 0.4:
                it = e.int_expr(2)[0]
                if rnd.random() < 0.3:
                    it += ':%d' % rnd.randint(1, 8)
            elif r < 0.55:
                it = e.char_expr(1)
                if rnd.random() < 0.2:
                    it += ':%d' % rnd.randint(1, 4)
            elif r < 0.7:
                it = e.str_expr(1)
                if rnd.random() < 0.2:
                    it += ':%d' % rnd.randint(1, 10)
            elif r < 0.85:
                if rnd.random() < 0.6 and uses(self.gen, 'real'):
                    it = preal.print_item(e, 2)
                else:
                    # A negative zero is written as such only by fpc.
                    it = '{@cZ(}%s{@)}:%d:%d' % (e.real(2), rnd.randint(0, 10), rnd.randint(0, 4))
            elif r < 0.93 or not self.gen.side_funcs or not uses(self.gen, 'sidefx'):
                it = 'bo(%s)' % e.bool_expr(2)
            else:
                it = e.side_call() or '0'
            items += ["' '", it]
        return ['WRITELN(%s);' % ', '.join(items)], 1

    def s_list(self, ctx, e, budget):
        lst = self.rnd.choice(self.gen.lists)
        r = self.rnd.random()
        f = pdata.list_build if r < 0.45 else pdata.list_walk if r < 0.85 else pdata.list_dispose
        return f(self, ctx, e, lst)

    def s_ptrcopy(self, ctx, e, budget):
        return pdata.pointer_copy(self, ctx, e)

    def s_variant(self, ctx, e, budget):
        return pdata.variant_use(self, ctx, e)

    def s_read(self, ctx, e, budget):
        return pio.read_statement(self, ctx, e)

    def s_file(self, ctx, e, budget):
        return pio.file_statement(self, ctx, e)

    def s_side(self, ctx, e, budget):
        """A target given the results of calls with side effects."""
        d = e.pick(lambda t: t.kind in ('int', 'long', 'real'), write=True)
        if not d:
            return None
        a = e.side_call()
        if a is None:
            return None
        if self.rnd.random() < 0.5:
            b = e.side_call()
            if b:
                # The order of the two calls may differ, not their sum.
                a = wrap('I', '(%s + %s)' % (a, b))
        return ['%s := %s;' % (d[0], a)], 4

    def s_string(self, ctx, e, budget):
        rnd = self.rnd
        r = rnd.random()
        if r < 0.15:
            # STR with a width, or of an exact REAL with width and decimals.
            # fpc writes past the end of a shorter string than the text.
            s = e.pick(lambda t: t.kind == 'str' and t.length >= 12, write=True)
            if not s:
                return None
            if rnd.random() < 0.5:
                val = '%s:%d' % (e.unary_operand(2)[0], rnd.randint(0, 9))
            else:
                val = '%s:%d:%d' % (chk('cZ', e.real(2)), rnd.randint(0, 9), rnd.randint(0, 4))
            return ['STR(%s, %s);' % (val, s[0])], 1
        if r < 0.3:
            # VAL of a text with leading blanks, a sign, hex digits, or a bad
            # character (the value is then 0 in both).
            i = e.pick(lambda t: t.kind in ('int', 'long'), write=True)
            code = e.pick(lambda t: t.kind == 'int', write=True)
            if not (i and code) or i[0] == code[0]:
                return None
            text = rnd.choice(["' 12'", "'-7'", "'+5'", "'$1F'", "'12x'", "'300'", "'0'", "'  -45'", "'9 '"])
            return ['VAL(%s, %s, %s);' % (text, i[0], code[0])], 1
        if r < 0.4:
            # A REAL through STR and VAL: four decimals keep every exact value.
            s = e.pick(lambda t: t.kind == 'str' and t.length >= 12, write=True)
            x = e.pick(lambda t: t.kind == 'real', write=True)
            code = e.pick(lambda t: t.kind == 'int', write=True)
            if not (s and x and code):
                return None
            return ['STR(%s:0:4, %s); VAL(%s, %s, %s);' % (chk('cZ', e.real(2)), s[0], s[0], x[0], code[0])], 2
        if r < 0.7:
            # The number goes to text and back within one line, so VAL
            # always reads digits that STR wrote.
            s = e.pick(lambda t: t.kind == 'str' and t.length >= 12, write=True)
            i = e.pick(lambda t: t.kind in ('int', 'long'), write=True)
            code = e.pick(lambda t: t.kind == 'int', write=True)
            if not (s and i and code) or i[0] == code[0]:
                return None
            val, cls = e.unary_operand(2)
            if i[1].kind == 'int':
                val = wrap('I', val)
            return ['STR(%s, %s); VAL(%s, %s, %s);' % (val, s[0], s[0], i[0], code[0])], 2
        s = e.pick(lambda t: t.kind == 'str', write=True)
        if not s:
            return None
        return ['DELETE(%s, %s, %s);' % (s[0], e.small(), e.small())], 1

    def s_exit(self, ctx, e, budget):
        return ['IF %s THEN EXIT;' % e.bool_expr(2)], 1

    def s_call(self, ctx, e, budget):
        ps = [p for p in ctx.procs if p.weight * (6 if p.recursive else 1) <= budget]
        if not ps:
            return None
        p = self.rnd.choice(ps)
        e.side_args = True
        args = e.args(p)
        if args is None:
            return None
        w = p.weight * (6 if p.recursive else 1)
        return ['%s(%s);' % (p.name, args) if p.params else '%s;' % p.name], w

    # ---- structured statements ------------------------------------------

    def s_if(self, ctx, e, budget):
        body, w = self.block(ctx.child(), self.rnd.randint(1, 3), budget - 1)
        return ['IF %s THEN BEGIN' % e.bool_expr(2)] + indent(body) + ['END;'], w + 1

    def s_ifelse(self, ctx, e, budget):
        a, wa = self.block(ctx.child(), self.rnd.randint(1, 3), (budget - 1) // 2)
        b, wb = self.block(ctx.child(), self.rnd.randint(1, 3), (budget - 1) // 2)
        return (['IF %s THEN BEGIN' % e.bool_expr(2)] + indent(a) + ['END ELSE BEGIN'] + indent(b) + ['END;'],
                max(wa, wb) + 1)

    def s_case(self, ctx, e, budget):
        rnd = self.rnd
        d = e.pick(lambda t: t.kind in ('int', 'byte', 'sub', 'enum', 'char'))
        if not d:
            return None
        sel, t = d
        arms = rnd.randint(1, 4)
        if t.kind == 'enum':
            labels = rnd.sample(t.members, min(arms, len(t.members)))
            labels = [[m] for m in labels]
        elif t.kind == 'char':
            labels = [["'%s'" % c] for c in rnd.sample('abcxyzAQ09', arms)]
            if rnd.random() < 0.3:
                labels = [["'d'..'m'"], ["'0'..'9'"], ["'A'", "'Q'..'T'"]][:arms]
        else:
            lo, hi = t.bounds()
            pool = [v for v in rnd.sample(range(-3, 13), arms) if lo <= v and v + 2 <= hi]
            if not pool:
                return None
            labels = []
            for v in sorted(pool):
                if rnd.random() < 0.3 and v + 2 not in pool and v + 1 not in pool:
                    labels.append(['%s..%s' % (lit(v), lit(v + 2))])
                else:
                    labels.append([lit(v)])
            labels = [l for l in labels if not (t.kind == 'byte' and l[0].startswith('('))]
            if not labels:
                return None
        lines = ['CASE %s OF' % sel]
        w = 0
        per = max(2, (budget - 1) // (len(labels) + 1))
        for lab in labels:
            body, bw = self.block(ctx.child(), rnd.randint(1, 2), per)
            lines += ['  %s: BEGIN' % ', '.join(lab)] + indent(indent(body)) + ['  END;']
            w = max(w, bw)
        if rnd.random() < 0.6:
            body, bw = self.block(ctx.child(), rnd.randint(1, 2), per)
            lines += ['  ELSE BEGIN'] + indent(indent(body)) + ['  END;']
            w = max(w, bw)
        lines.append('END;')
        return lines, w + 1

    def loopvar(self, ctx, t):
        return self.gen.loop_var(ctx.routine, t)

    def s_for(self, ctx, e, budget):
        rnd = self.rnd
        if budget < 4:
            return None
        r = rnd.random()
        if r < 0.2 and self.gen.enums:
            t = rnd.choice(self.gen.enums)
            a, b = sorted(rnd.sample(range(len(t.members)), 2))
            lo, hi, n = t.members[a], t.members[b], b - a + 1
            d = e.pick(lambda u: u is t)
            if d and rnd.random() < 0.4:
                # A bound read from a variable of the enumeration.
                lo, hi, n = t.members[0], d[0], len(t.members)
        else:
            t = INT if r < 0.7 else BYTE if r < 0.85 else LONG
            base = rnd.randint(1 if t is BYTE else -3, 4)  # a BYTE bound is never -1
            n = rnd.randint(0, MAX_LOOP - 1)
            lo = lit(base)
            d = e.pick(lambda u: u.kind == 'byte')
            if t is BYTE and d and rnd.random() < 0.3:
                # Both bounds BYTE values, the first read from a variable.
                lo, hi = '(%s AND 3)' % d[0], lit(base + n - 1)
                n += base
            elif rnd.random() < 0.3:
                # No check marker here: fpc takes the int64 that a check
                # function returns for the loop's type and refuses the bounds.
                hi = '(%s + (%s AND %d))' % (lit(base), e.int_expr(1)[0], n)
            else:
                hi = lit(base + n - 1)
            n = max(n, 1)
        v = self.loopvar(ctx, t)
        down = rnd.random() < 0.3
        if down:
            lo, hi = hi, lo
        c = ctx.child()
        c.loopvars = ctx.loopvars + [v]
        body, w = self.block(c, rnd.randint(1, 3), (budget - 1) // n)
        head = 'FOR %s := %s %s %s DO BEGIN' % (v.name, lo, 'DOWNTO' if down else 'TO', hi)
        return [head] + indent(body) + ['END;'], w * n + 1

    def counted(self, ctx, budget):
        n = self.rnd.randint(1, 5)
        k = self.loopvar(ctx, INT)
        body, w = self.block(ctx.child(), self.rnd.randint(1, 3), (budget - 1) // n)
        return n, k, body, w * n + 1

    def s_while(self, ctx, e, budget):
        if budget < 4:
            return None
        n, k, body, w = self.counted(ctx, budget)
        head = '%s := 0; WHILE (%s < %d) AND %s DO BEGIN %s := %s + 1;' % (
            k.name, k.name, n, e.bool_expr(2), k.name, k.name)
        return [head] + indent(body) + ['END;'], w

    def s_repeat(self, ctx, e, budget):
        if budget < 4:
            return None
        n, k, body, w = self.counted(ctx, budget)
        head = '%s := 0; REPEAT %s := %s + 1;' % (k.name, k.name, k.name)
        return [head] + indent(body) + ['UNTIL (%s >= %d) OR %s;' % (k.name, n, e.bool_expr(2))], w

    def s_with(self, ctx, e, budget):
        # At most two records of WITH statements are open at a time here.
        if ctx.with_records >= 2:
            return None
        d = e.pick(lambda t: t.kind == 'record', write=True)
        if not d:
            return None
        text, t = d
        types = [t]
        other = e.pick(lambda u: u.kind == 'record' and u is not t, write=True)
        if other and self.rnd.random() < 0.3 and ctx.with_records == 0:
            # WITH a, b: the fields of both records.
            text += ', ' + other[0]
            types.append(other[1])
        fields = [Var(f, ft) for rt in types for f, ft in rt.fields]
        c = ctx.child()
        c.with_records = ctx.with_records + len(types)
        c.withs = ctx.withs + fields
        if ctx.pure:
            c.locals = ctx.locals | {v.name for v in fields}
        body, w = self.block(c, self.rnd.randint(1, 3), budget - 1)
        return ['WITH %s DO BEGIN' % text] + indent(body) + ['END;'], w + 1


def indent(lines):
    return ['  ' + l for l in lines]
