"""Program assembly: globals, routines, the main block, and the two texts
made from one generated program (the plain one that both compilers take,
and the checked one for fpc's range-checked build).

Line tags for the reducer: a declaration line ends in {d:NAME}, the line
that gives a variable its first values ends in {i:NAME}.  The reducer
never drops an {i:} line alone (the variable would start with whatever
the stack held), only together with the declaration of its name.
"""

import random
import re

from ptypes import (Type, Var, Names, make_types, scalar_pool, BYTE, INT, WORD, LONG,
                    CHAR, BOOL, REAL, STRING)
from pexpr import Ctx, Expr, lit, uses
from pstmt import Stmts, indent
from pfold_tree import NamedConst
import pcontrol
import pdata
import pfeat
import pio
import preal
import pstorage

CHECKS = """\
procedure fail(what: string; x: real); begin writeln(stderr, 'check ', what, ' ', x:0:4); runerror(201) end;
function cB(x: int64): int64; begin if (x < 0) or (x > 255) then fail('cB', x); cB := x end;
function cI(x: int64): int64; begin if (x < -32768) or (x > 32767) then fail('cI', x); cI := x end;
function cL(x: int64): int64; begin if (x < -2147483648) or (x > 2147483647) then fail('cL', x); cL := x end;
function cN(x: int64): int64; begin if x < 0 then fail('cN', x); cN := x end;
function cK(x: int64): int64; begin if (x < 0) or (x > 7) then fail('cK', x); cK := x end;
function cM(x: int64): int64; begin if (x < -32768) or (x > 32767) or (x = 0) then fail('cM', x); cM := x end;
function cC(x: int64): int64; begin if (x < 32) or (x > 126) then fail('cC', x); cC := x end;
function cS(i, n: int64): int64; begin if (i < 1) or (i > n) then fail('cS', i); cS := i end;
function cT(n, total: int64): int64; begin if total > 255 then fail('cT', total); cT := n end;
function cR(x: real): real; begin if (abs(x) > 1000000.0) or (x * 16 <> int(x * 16)) then fail('cR', x); cR := x end;
function cZ(x: real): real; var q: int64 absolute x; begin if (x = 0) and (q <> 0) then fail('cZ', x); cZ := x end;
function cE(x, n: int64): int64; begin if (x < 0) or (x >= n) then fail('cE', x); cE := x end;
""" + preal.CHECKS

MARK = re.compile(r'\{@([^}]*)\}')
TAG = re.compile(r'\{([di]):(\w+)\}')


def checked_text(src):
    """The text for fpc's checked build: every marker becomes its call."""
    return guard_concat_lengths(MARK.sub(marker_text, src))


def marker_text(m):
    """What a marker becomes in the checked text: the check functions, the
    text of a check call, nothing for an input marker."""
    body = m.group(1)
    if body == 'CHECKS':
        return CHECKS
    return '' if body.startswith('=') else body


LENGTH_CALL = re.compile(r'\bLENGTH\(')


def unquoted(text, start=0):
    """(index, character, depth) of the characters of text from start that
    stand outside string literals; depth counts the ( and [ open before the
    character, from 0 at start."""
    depth, quoted = 0, False
    for j in range(start, len(text)):
        ch = text[j]
        if quoted:
            quoted = ch != "'"
        elif ch == "'":
            quoted = True
        else:
            yield j, ch, depth
            if ch in '([':
                depth += 1
            elif ch in ')]':
                depth -= 1


def closing_parenthesis(text, i):
    """The index of the ")" that closes the "(" before text[i]."""
    for j, ch, depth in unquoted(text, i):
        if ch in ')]' and depth == 0:
            return j
    raise ValueError('unbalanced LENGTH( in the checked text')


def concat_pieces(text):
    """The operands of a string concatenation written without parentheses
    around its parts (every other + of an expression is inside them)."""
    pieces, start = [], 0
    for j, ch, depth in unquoted(text):
        if ch == '+' and depth == 0:
            pieces.append(text[start:j].strip())
            start = j + 1
    return pieces + [text[start:].strip()]


def guard_concat_lengths(text):
    """LENGTH of a concatenation adds the pieces' length bytes in one byte in
    this dialect (past 255 characters the sum wraps around), while fpc
    measures the concatenation, which it cuts at 255: in the checked text
    cT stops the program when the pieces add up to more than 255."""
    out, i = [], 0
    for m in LENGTH_CALL.finditer(text):
        if m.start() < i:
            continue        # inside an argument already rewritten
        end = closing_parenthesis(text, m.end())
        arg = guard_concat_lengths(text[m.end():end])
        pieces = concat_pieces(arg)
        out.append(text[i:m.start()])
        if len(pieces) > 1:
            out.append('cT(LENGTH(%s), %s)' % (arg, ' + '.join('LENGTH(%s)' % p for p in pieces)))
        else:
            out.append('LENGTH(%s)' % arg)
        i = end + 1
    return ''.join(out) + text[i:]


def plain_text(src):
    """The text without markers and tags, for people to read."""
    return re.sub(r' *\{[di]:\w+\}', '', MARK.sub(lambda m: '', src))


class Routine:
    def __init__(self, name, params, result, recursive=False):
        self.name = name
        self.params = params          # Var list (role param or varparam)
        self.result = result          # Type, None for a procedure
        self.is_function = result is not None
        self.recursive = recursive
        self.weight = 1
        self.loopvars = []            # Vars this routine declares for its loops


class Generator:
    def __init__(self, seed, features=None, cpu='300H'):
        self.rnd = random.Random(seed)
        self.names = Names()
        self.stmts = Stmts(self)
        self.call_budget = 0
        self.main_loops = []
        self.features = set(pfeat.FEATURES if features is None else features)
        self.used = set()          # the features the program uses
        self.cpu = cpu
        self.stdin = []            # lines of the standard input
        self.open_line = None      # the line READ is taking characters from
        self.files = {}            # prepared files: name -> lines
        self.lists = []            # (head, walker) Vars of the lists
        self.ptrs = []             # pointer types
        self.side_funcs = []       # functions with side effects
        self.side_counter = None   # the global they add to
        self.text_file = None      # the TEXT variable
        self.const_defs = {}       # untyped constants: NAME -> defining text
        self.const_plain = {}      # name -> the value fpc gives it
        self.const_ints = {}       # name -> (text, class) of the integer ones
        self.sizes = {}            # names SIZEOF may take -> their sizes
        self.placed = False        # {$M} gives the main program's variables addresses

    def named_value(self, name, selectors):
        """What the folding model is to take for a name: an untyped
        constant's definition or the size SIZEOF gives it; None for others."""
        if selectors is None and name.startswith('SIZEOF:'):
            size = next((v for k, v in self.sizes.items() if k.upper() == name[7:]), None)
            return NamedConst(size=size) if size else None
        if selectors is not None and not selectors and name in self.const_defs:
            return NamedConst(text=self.const_defs[name])
        return None

    def loop_var(self, routine, t):
        """A fresh variable that only one loop uses."""
        owner = routine.loopvars if routine is not None else self.main_loops
        v = Var(self.names.new('k'), t, role='loop')
        owner.append(v)
        return v

    # ---- declarations -----------------------------------------------------

    def new_vars(self, prefix, count, pool):
        rnd = self.rnd
        return [Var(self.names.new(prefix), rnd.choice(pool)) for _ in range(count)]

    def decl_lines(self, vs):
        return ['  %s: %s; {d:%s}' % (v.name, v.type.ref(), v.name) for v in vs]

    def init_line(self, ctx, v):
        """Assignments that give every part of v a value, on one line."""
        e = Expr(ctx)
        parts = []
        self._init(e, v.name, v.type, parts)
        return '\n'.join(p + ' {i:%s}' % v.name for p in parts)

    def _init(self, e, text, t, parts):
        if t.kind == 'array':
            idx = t.index
            items = idx.members if idx.kind == 'enum' else [lit(i) for i in range(idx.lo, idx.hi + 1)]
            for i in items:
                self._init(e, '%s[%s]' % (text, i), t.elem, parts)
        elif t.kind == 'record':
            for f, ft in t.fields:
                self._init(e, '%s.%s' % (text, f), ft, parts)
        elif t.kind == 'ptr':
            parts.append('NEW(%s);' % text)
            self._init(e, text + '^', t.target, parts)
        elif t.kind == 'list':
            parts.append('%s := NIL;' % text)
        elif t.kind != 'text':
            parts.append('%s := %s;' % (text, self.const_of(t)))

    def const_of(self, t):
        rnd = self.rnd
        k = t.kind
        if k in ('byte', 'int', 'word', 'long', 'sub'):
            lo, hi = t.bounds()
            pick = rnd.choice([0, 1, 2, 3, 5, 7, 12, 100, 200, 1000, -1, -7, -300, 30000, 70000, 40000]
                              if rnd.random() < 0.2 else [0, 1, 2, 3, 5, 7, 9, 12, 20, 33, 64, -1, -2, -7])
            if not lo <= pick <= hi:
                pick = rnd.randint(max(lo, -50), min(hi, 300))
            return lit(pick)
        if k == 'char':
            return "'%s'" % rnd.choice('abcxyzAQ09 ')
        if k == 'bool':
            return rnd.choice(['TRUE', 'FALSE'])
        if k == 'real':
            return rnd.choice(['0.0', '1.5', '-2.25', '10.0', '0.125', '1000.5'])
        if k == 'str':
            return "'%s'" % ''.join(rnd.choice('abcxyz XY12') for _ in range(rnd.randint(0, min(t.length, 7))))
        if k == 'enum':
            return rnd.choice(t.members)
        raise ValueError(k)

    def print_lines(self, vs):
        """WRITELN lines that show the final value of each variable."""
        out = []
        for v in vs:
            items = []
            self._show(v.name, v.type, items)
            for i in range(0, len(items), 6) if items else []:
                out.append("WRITELN('%s', %s);" % (v.name, ", ' ', ".join(items[i:i + 6])))
        return out

    def _show(self, text, t, items):
        if t.kind == 'array':
            idx = t.index
            for i in (idx.members if idx.kind == 'enum' else [lit(i) for i in range(idx.lo, idx.hi + 1)]):
                self._show('%s[%s]' % (text, i), t.elem, items)
        elif t.kind == 'record':
            for f, ft in t.fields:
                self._show('%s.%s' % (text, f), ft, items)
        elif t.kind == 'ptr':
            self._show(text + '^', t.target, items)
        elif t.kind in ('list', 'text'):
            pass
        elif t.kind == 'enum':
            items.append('ORD(%s)' % text)
        elif t.kind == 'bool':
            items.append('bo(%s)' % text)
        elif t.kind == 'real':
            items.append('{@cZ(}%s{@)}:0:4' % text)
        elif t.kind == 'str':
            items.append("'[', %s, ']'" % text)
        else:
            items.append(text)

    # ---- routines ---------------------------------------------------------

    def routine(self, outer_vars, funcs, procs, level):
        """One procedure or function (with perhaps a nested one) as lines."""
        rnd = self.rnd
        pool = scalar_pool(self.enums, self.subs)
        r = rnd.random()
        if r < 0.12:
            return self.recursive_function(outer_vars, funcs)
        if r < 0.22:
            return self.recursive_procedure(outer_vars, funcs, procs)
        is_func = r < 0.5
        params = []
        for _ in range(rnd.randint(0, 3)):
            role = 'varparam' if (not is_func and rnd.random() < 0.4) else 'param'
            # A parameter's type must be a name: STRING or a declared string type.
            kinds = [t for t in pool if t.kind != 'str' or t.length == 255 or t.name]
            if role == 'varparam' and 'strvar' not in self.features:
                kinds = [t for t in kinds if t.kind != 'str']
            elif role == 'param':
                kinds = [t for t in kinds if t.kind != 'str' or not t.name]
            params.append(Var(self.names.new('a'), rnd.choice(kinds), role))
        if not is_func and rnd.random() < 0.4 and 'strvar' in self.features:
            named = [t for t in pool if t.kind == 'str' and (t.name or t.length == 255)]
            params.append(Var(self.names.new('a'), rnd.choice(named), 'varparam'))
        # A result's type must be a name: STRING, not STRING[n].
        result = rnd.choice([BYTE, INT, LONG, CHAR, BOOL, INT, WORD, REAL, STRING] + self.enums) if is_func else None
        rt = Routine(self.names.new('f' if is_func else 'p'), params, result)
        local_vars = self.new_vars('v', rnd.randint(0, 3), pool + self.records[:1])
        visible = outer_vars + params + local_vars
        lines = []
        nested_funcs, nested_procs = [], []
        if level == 0 and rnd.random() < 0.35:
            nl, nr = self.routine(visible, funcs, procs, level + 1)
            lines_nested = nl
            (nested_funcs if nr.is_function else nested_procs).append(nr)
        else:
            lines_nested = []
        ctx = Ctx(self, visible, funcs + nested_funcs, pure=is_func, routine=rt)
        ctx.procs = [] if is_func else procs + nested_procs
        ctx.locals = {v.name for v in local_vars} | {p.name for p in params if p.role == 'param'}
        self.call_budget = 4
        body = []
        if is_func:
            # The reducer keeps the result's first value (see heading).
            body.append('%s := %s; {i:%s}' % (rt.name, Expr(ctx).expr_of(result), rt.name))
        body += self.string_var_changes(ctx, params)
        stmts, w = self.stmts.block(ctx, rnd.randint(2, 4), 40)
        body += stmts
        if is_func and rnd.random() < 0.7:
            body.append('%s := %s;' % (rt.name, Expr(ctx).expr_of(result)))
        rt.weight = w + 2 + sum(x.weight for x in nested_procs)
        head = self.heading(rt)
        decls = self.decl_lines(local_vars + rt.loopvars)
        lines = [head]
        if decls:
            lines += ['VAR'] + decls
        lines += indent(lines_nested)
        lines += ['BEGIN'] + indent([self.init_line(ctx, v) for v in local_vars] + body) + ['END;']
        return lines, rt

    def string_var_changes(self, ctx, params):
        """A routine with a string VAR parameter changes it first."""
        out = []
        e = Expr(ctx)
        for p in params:
            if p.role != 'varparam' or p.type.kind != 'str' or not uses(self, 'strvar'):
                continue
            r = self.rnd.random()
            if r < 0.4:
                out.append('%s := %s + %s;' % (p.name, p.name, e.str_expr(1)))
            elif r < 0.7:
                out.append('IF LENGTH(%s) >= %d THEN %s[%d] := %s;' % (
                    p.name, 2 if p.type.length >= 2 else 1, p.name, 2 if p.type.length >= 2 else 1, e.char_expr(1)))
            else:
                out.append('%s := COPY(%s, 2, %d) + %s;' % (p.name, p.name, self.rnd.randint(0, 5), e.char_expr(1)))
        return out

    def heading(self, rt):
        """The heading line, tagged as the declaration of the routine: the
        line that gives a function its result is tagged as its init line,
        so that the reducer never leaves a function without a result."""
        groups = []
        for p in rt.params:
            groups.append('%s%s: %s' % ('VAR ' if p.role == 'varparam' else '', p.name, p.type.ref()))
        ps = '(%s)' % '; '.join(groups) if groups else ''
        if rt.is_function:
            return 'FUNCTION %s%s: %s; {d:%s}' % (rt.name, ps, rt.result.ref(), rt.name)
        return 'PROCEDURE %s%s; {d:%s}' % (rt.name, ps, rt.name)

    def recursive_function(self, outer_vars, funcs):
        rnd = self.rnd
        n = Var(self.names.new('n'), INT, 'const')  # the depth: never assigned
        x = Var(self.names.new('a'), rnd.choice([INT, LONG]), 'param')
        rt = Routine(self.names.new('rf'), [n, x], LONG, recursive=True)  # r1 would be a register name
        ctx = Ctx(self, outer_vars + [n, x], funcs, pure=True, routine=rt)
        e = Expr(ctx)
        self.call_budget = 2
        step = e.int_expr(1)[0]
        base = e.expr_of(LONG)  # a subrange value is no LONGINT here (error 44)
        if x.type is INT:
            nxt = '{@cI(}(%s + %s){@)}' % (x.name, step)
        else:
            nxt = '{@cL(}(%s - %s){@)}' % (x.name, step)
        lines = [self.heading(rt), 'BEGIN',
                 '  IF %s <= 0 THEN %s := %s {i:%s}' % (n.name, rt.name, base, rt.name),
                 '  ELSE %s := {@cL(}(%s(%s - 1, %s) %s %s){@)}; {i:%s}' % (
                     rt.name, rt.name, n.name, nxt, rnd.choice(['+', '-', 'XOR']), x.name, rt.name),
                 'END;']
        return lines, rt

    def recursive_procedure(self, outer_vars, funcs, procs):
        rnd = self.rnd
        n = Var(self.names.new('n'), INT, 'const')  # the depth: never assigned
        rt = Routine(self.names.new('q'), [n], None, recursive=True)
        ctx = Ctx(self, outer_vars + [n], funcs, routine=rt)
        ctx.procs = procs
        self.call_budget = 3
        body, w = self.stmts.block(ctx, rnd.randint(1, 3), 15)
        rt.weight = w + 2
        decls = self.decl_lines(rt.loopvars)
        lines = [self.heading(rt)] + (['VAR'] + decls if decls else []) + [
            'BEGIN', '  IF %s > 0 THEN BEGIN' % n.name] + indent(indent(body)) + [
            '    %s(%s - 1);' % (rt.name, n.name), '  END;', 'END;']
        return lines, rt

    # ---- the program --------------------------------------------------------

    def program(self, name):
        rnd = self.rnd
        tdecls, self.enums, self.subs, self.records, self.arrays = make_types(rnd, self.names)
        pool = scalar_pool(self.enums, self.subs)
        if 'strvar' in self.features:
            for n in rnd.sample([4, 6, 10, 12], rnd.randint(1, 2)):
                t = Type('str', self.names.new('TS'), length=n)
                tdecls.append('  %s = STRING[%d];' % (t.name, n))
                pool.append(t)
        extra = []                 # globals of the other features
        if 'pointer' in self.features:
            lines, lst, self.ptrs = pdata.pointer_types(self, self.records)
            tdecls += lines
            head, walker = Var(self.names.new('ph'), lst), Var(self.names.new('pw'), lst)
            self.lists.append((head, walker))
            uses(self, 'pointer')
            extra += [head, walker] + [Var(self.names.new('pp'), t) for t in self.ptrs for _ in range(rnd.randint(1, 2))]
        if 'variant' in self.features:
            lines, vt = pdata.variant_type(self, self.enums)
            tdecls += lines
            extra.append(Var(self.names.new('gv'), vt))
        if 'files' in self.features:
            self.text_file = Var(self.names.new('tf'), pio.TEXT)
            extra.append(self.text_file)
        globals_ = self.new_vars('g', rnd.randint(4, 8), pool)
        globals_ += self.new_vars('g', rnd.randint(1, 2), self.records + self.arrays)
        # The scalar kinds every program has at least once.
        for t in (BYTE, INT, LONG, CHAR, BOOL, STRING, REAL):
            if not any(v.type is t for v in globals_):
                globals_.append(Var(self.names.new('g'), t))
        globals_ += extra
        consts, tcs = [], []
        if 'tconst' in self.features:
            consts, tcs = pdata.typed_constants(self, pool + self.records + self.arrays, rnd.randint(1, 4))
            globals_ += tcs
            if tcs:
                uses(self, 'tconst')
        if 'sidefx' in self.features:
            self.side_counter = Var(self.names.new('gs'), LONG, 'counter')
            globals_.append(self.side_counter)
        if 'constexpr' in self.features and rnd.random() < 0.6:
            consts = pstorage.const_section(self) + consts
        if 'sizeof' in self.features:
            self.sizes = pstorage.size_names(self, self.enums + self.arrays + [t for t in pool if t.name],
                                             globals_)
        # {$M} places the main program's variables at addresses of their
        # own: the bit instructions on them take an address register (h8run
        # has no H8S bit instruction on a 16- or 32-bit absolute address).
        self.placed = 'absolute' in self.features and self.cpu != '2000' and rnd.random() < 0.5
        if self.placed:
            uses(self, 'absolute')
        pieces = [self.piece(f, globals_) for f in ('condexit', 'wholecopy', 'addrof', 'absolute')]
        pieces = [p for p in pieces if p]
        for p in pieces:
            tdecls += p.get('types', [])
        # ORD takes no BOOLEAN in this dialect: bo writes one as 0 or 1.
        lines = ['PROGRAM %s;' % name, '{@CHECKS}', 'TYPE'] + tdecls
        if consts:
            lines += ['CONST'] + consts
        lines += ['FUNCTION bo(b: BOOLEAN): INTEGER; {d:bo}', 'BEGIN',
                  '  IF b THEN bo := 1 ELSE bo := 0; {i:bo}', 'END;']
        lines += ['VAR'] + self.decl_lines([v for v in globals_ if v not in tcs])
        late = [self.piece(f, globals_) for f in ('forbounds',)]
        late = [p for p in late if p]
        for p in pieces + late:
            lines += self.decl_lines(p.get('vars', [])) + p.get('decls', [])
        if self.side_counter is not None:
            lines += self.side_functions(globals_)
        funcs, procs = [], []
        routines = []
        for _ in range(rnd.randint(1, 3)):
            rl, rt = self.routine(globals_, funcs, procs, 0)
            routines.append((rl, rt))
            (funcs if rt.is_function else procs).append(rt)
        if len(routines) > 1 and rnd.random() < 0.5 and uses(self, 'forward'):
            # The first routine declared FORWARD, its body after the others,
            # which may call it.
            rl, rt = routines.pop(0)
            lines.append(self.heading(rt).split(' {')[0] + ' FORWARD;')
            routines.append((rl, rt))
        for rl, rt in routines:
            lines += rl
        if 'nest2' in self.features and rnd.random() < 0.5:
            pieces.append(pcontrol.nested_routines(self, globals_, funcs))
        pieces += late
        for p in pieces:
            lines += p.get('routines', [])
        ctx = Ctx(self, globals_, funcs)
        ctx.procs = procs
        self.call_budget = 30
        body, w = self.stmts.block(ctx, rnd.randint(3, 8), 3000)
        if self.main_loops:
            lines += ['VAR'] + self.decl_lines(self.main_loops)
        inits = [l for l in (self.init_line(ctx, v) for v in globals_ if v not in tcs) if l]
        rnd.shuffle(pieces)
        cut = rnd.randint(0, len(pieces))
        before = sum((p['main'] for p in pieces[:cut]), [])
        after = sum((p['main'] for p in pieces[cut:]), [])
        lines += ['BEGIN'] + indent(inits + before + body + after + self.print_lines(globals_)) + ['END.']
        head = ['{ uses: %s } {i:USES}' % ' '.join(sorted(self.used))]
        if self.cpu != '300H':
            head.insert(0, '{$CPU %s} {i:CPU}' % self.cpu)
        if self.placed:
            head.insert(len(head) - 1, '{$M $C000,$F000} {i:MEM}')
        lines = head + lines[:1] + self.input_markers() + lines[1:]
        return '\n'.join(fold(l) for l in '\n'.join(lines).split('\n')) + '\n'

    def piece(self, feature, globals_):
        """The declarations, routines and main-block lines of one of the
        features that add whole shapes, or None (left out, or not this time)."""
        if feature not in self.features or self.rnd.random() < 0.5:
            return None
        make = {'condexit': lambda: pcontrol.conditional_exits(self, globals_),
                'forbounds': lambda: pcontrol.for_bounds(self, globals_, []),
                'wholecopy': lambda: pstorage.whole_copies(self, globals_),
                'addrof': lambda: pstorage.address_writes(self, globals_),
                'absolute': lambda: pstorage.absolute_vars(self)}[feature]
        return make()

    def side_functions(self, globals_):
        """One or two functions that add to the global counter, directly or
        through a VAR parameter, and return a value of their arguments only."""
        out = []
        c = self.side_counter.name
        for _ in range(self.rnd.randint(1, 2)):
            name = self.names.new('sx')
            a, b = Var(self.names.new('a'), INT, 'param'), Var(self.names.new('a'), BYTE, 'param')
            if self.rnd.random() < 0.5:
                params = [a, b]
                add = '%s := %s + %s;' % (c, c, a.name)
            else:
                cv = Var(self.names.new('a'), LONG, 'varparam')
                params = [cv, a, b]
                add = '%s := %s + %s + 1;' % (cv.name, cv.name, b.name)
            rt = Routine(name, params, INT)
            self.side_funcs.append(rt)
            out += [self.heading(rt), 'BEGIN',
                    '  %s' % add,
                    '  %s := {@cI(}(%s - %s){@)}; {i:%s}' % (name, a.name, b.name, name),
                    'END;']
        return out

    def input_markers(self):
        """The standard input and the prepared files as marker lines, none
        longer than the scanner's lines."""
        if self.open_line is not None:
            self.stdin.append(self.open_line)
            self.open_line = None
        out = []
        for what, data in [('stdin', self.stdin)] + sorted(('file ' + n, l) for n, l in self.files.items()):
            chunk = []
            for line in data + [None]:
                if line is None or chunk and len('|'.join(chunk + [line])) > 150:
                    if chunk or line is None and what != 'stdin':
                        out.append('{@=%s:%s} {i:INPUT}' % (what, '|'.join(chunk)))
                    chunk = []
                if line is not None:
                    chunk.append(line)
        return out


def fold(line, width=180):
    """A line the scanner takes (it reads lines of up to 255 characters):
    a longer one is broken at blanks outside strings and comments."""
    if len(line) <= width:
        return line
    out, cur, quote, brace = [], '', False, False
    pad = ' ' * (len(line) - len(line.lstrip()) + 4)
    for ch in line:
        if ch == "'" and not brace:
            quote = not quote
        elif ch == '{' and not quote:
            brace = True
        elif ch == '}' and not quote:
            brace = False
        if ch == ' ' and not quote and not brace and len(cur) > width - 40:
            out.append(cur)
            cur = pad
            continue
        cur += ch
    out.append(cur)
    return '\n'.join(out)


def generate(seed, name='prog', features=None, cpu='300H'):
    return Generator(seed, features, cpu).program(name)


if __name__ == '__main__':
    import sys
    print(generate(int(sys.argv[1]) if len(sys.argv) > 1 else 1), end='')
