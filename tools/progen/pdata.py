"""Data that lives outside plain variables: pointers and lists on the heap,
variant records and typed constants.

Pointers come in two sorts.  A `ptr` variable gets its block from NEW on
its first-value line and is never disposed nor set to NIL, so `p^` is a
designator like any other (pointer copies make aliases, which both
compilers see alike).  A `list` variable is the head of a list of nodes,
NIL at first; one-line statements rebuild it (disposing the old nodes
first, so it never holds more than a few), walk it with WHILE and dispose
it.  A variant record's alternatives are written and read only by
one-line statements that read the field they have just written; the rest
of the program sees only the fixed fields.
"""

from ptypes import Type, Var, BYTE, INT, LONG, CHAR, BOOL, REAL
from pexpr import Expr, wrap


# ---- declarations -----------------------------------------------------------

def pointer_types(gen, records):
    """TYPE lines for the list node and the pointer types; (lines, list
    type, pointer types)."""
    n = gen.names
    tp, tn = n.new('TP'), n.new('TN')
    node = Type('record', tn, fields=[(n.new('nv'), INT), (n.new('nc'), CHAR)])
    nx = n.new('nx')
    lst = Type('list', tp, target=node)
    node.next_field = nx
    lines = ['  %s = ^%s;' % (tp, tn), '  %s = RECORD' % tn]
    lines += ['    %s: %s;' % (f, t.ref()) for f, t in node.fields]
    lines += ['    %s: %s;' % (nx, tp), '  END;']
    ptrs = []
    for target in [gen.rnd.choice([INT, LONG, BYTE, CHAR, REAL])] + records[:1]:
        name = n.new('TQ')
        ptrs.append(Type('ptr', name, target=target))
        lines.append('  %s = ^%s;' % (name, target.ref()))
    return lines, lst, ptrs


def variant_type(gen, enums):
    """A record with fixed fields and a variant part, tagged or not."""
    rnd, n = gen.rnd, gen.names
    tn = n.new('TV')
    pre = tn.lower()[1:]
    fixed = [(n.new(pre + 'f'), rnd.choice([BYTE, INT, CHAR]))]
    tag = rnd.random() < 0.5
    if tag:
        fixed.append((n.new(pre + 't'), BYTE))
    alts = []
    for _ in range(rnd.randint(2, 3)):
        alts.append([(n.new(pre + 'v'), rnd.choice([INT, LONG, CHAR, BYTE, REAL, BOOL,
                                                     Type('str', length=5)] + enums[:1]))
                     for _ in range(rnd.randint(1, 2))])
    t = Type('record', tn, fields=fixed, variants=alts)
    shown = fixed[:-1] if tag else fixed     # the tag field stands in the CASE line
    lines = ['  %s = RECORD' % tn] + ['    %s: %s;' % (f, ft.ref()) for f, ft in shown]
    head = 'CASE %s: BYTE OF' % fixed[-1][0] if tag else 'CASE %s OF' % rnd.choice(['INTEGER', 'BYTE'])
    lines.append('    ' + head)
    for i, alt in enumerate(alts):
        lines.append('      %d: (%s);' % (i, '; '.join('%s: %s' % (f, ft.ref()) for f, ft in alt)))
    lines.append('  END;')
    return lines, t


# ---- typed constants --------------------------------------------------------

def tconst_allowed(t):
    """A typed constant of t can be written: no WORD and no subrange
    anywhere in it (they have no typed constants here)."""
    if t.kind == 'array':
        return t.elem.kind not in ('word', 'sub') and tconst_allowed(t.elem)
    if t.kind == 'record':
        return not t.variants and all(tconst_allowed(ft) for _, ft in t.fields)
    # STRING without a length stands only before ";" here.
    return t.kind in ('byte', 'int', 'long', 'char', 'bool', 'real', 'enum') or t.kind == 'str' and t.length < 255


def tconst_value(gen, t):
    if t.kind == 'array':
        idx = t.index
        count = len(idx.members) if idx.kind == 'enum' else idx.hi - idx.lo + 1
        return '(%s)' % ', '.join(tconst_value(gen, t.elem) for _ in range(count))
    if t.kind == 'record':
        return '(%s)' % '; '.join('%s: %s' % (f, tconst_value(gen, ft)) for f, ft in t.fields)
    return gen.const_of(t)


def typed_constants(gen, pool, count):
    """CONST lines and the Vars of count typed constants of types from
    pool.  A typed constant is data in the code here, at a label, and an
    assignment to one is error 27: they are only read (role 'const').  It
    has its value from its declaration: the line is tagged as a first-value
    line, which the reducer never drops."""
    lines, out = [], []
    pool = [t for t in pool if tconst_allowed(t)]
    for _ in range(count if pool else 0):
        t = gen.rnd.choice(pool)
        v = Var(gen.names.new('tc'), t, 'const')
        lines.append('  %s: %s = %s; {i:%s}' % (v.name, t.ref(), tconst_value(gen, t), v.name))
        out.append(v)
    return lines, out


# ---- statements ---------------------------------------------------------------

def list_build(st, ctx, e, lst):
    """The list rebuilt with a few new nodes, the old ones disposed first."""
    head, walker = lst
    node = head.type.target
    n = st.rnd.randint(1, 4)
    k = st.loopvar(ctx, INT)
    c = ctx.child()
    c.loopvars = ctx.loopvars + [k]
    ce = Expr(c)
    nv, nc = node.fields[0][0], node.fields[1][0]
    nx = node.next_field
    line = ('WHILE %s <> NIL DO BEGIN %s := %s^.%s; DISPOSE(%s); %s := %s END; '
            'FOR %s := 1 TO %d DO BEGIN NEW(%s); %s^.%s := %s; %s^.%s := %s; %s^.%s := %s; %s := %s END;') % (
        head.name, walker.name, head.name, nx, head.name, head.name, walker.name,
        k.name, n, walker.name, walker.name, nv, ce.expr_of(INT), walker.name, nc, ce.char_expr(1),
        walker.name, nx, head.name, head.name, walker.name)
    return [line], 2 * n + 2


def list_walk(st, ctx, e, lst):
    """The list walked by WHILE: each node's number changed and shown."""
    head, walker = lst
    node = head.type.target
    nv, nc = node.fields[0][0], node.fields[1][0]
    nx = node.next_field
    step = wrap('I', '(%s^.%s + %s)' % (walker.name, nv, e.fit(*e.int_expr(1), INT)))
    show = " WRITELN('%s', ' ', %s^.%s, ' ', %s^.%s);" % (st.gen.names.new('w'), walker.name, nv, walker.name, nc)
    line = '%s := %s; WHILE %s <> NIL DO BEGIN %s^.%s := %s;%s %s := %s^.%s END;' % (
        walker.name, head.name, walker.name, walker.name, nv, step, show, walker.name, walker.name, nx)
    return [line], 10


def list_dispose(st, ctx, e, lst):
    head, walker = lst
    nx = head.type.target.next_field
    return ['WHILE %s <> NIL DO BEGIN %s := %s^.%s; DISPOSE(%s); %s := %s END;' % (
        head.name, walker.name, head.name, nx, head.name, head.name, walker.name)], 5


def pointer_copy(st, ctx, e):
    """One pointer made an alias of another of its type."""
    ds = [d for d in e.designators(lambda t: t.kind == 'ptr', write=True, simple=True)]
    if len(ds) < 2:
        return None
    (a, ta), (b, tb) = st.rnd.sample(ds, 2)
    if ta is not tb:
        return None
    return ['%s := %s;' % (a[0], b[0])], 1


def pointer_compare(e):
    """A comparison of two pointers of one type, or of the list head with NIL."""
    ds = e.designators(lambda t: t.kind in ('ptr', 'list'), simple=True)
    if not ds:
        return None
    (a, ta) = e.rnd.choice(ds)
    same = [d for d in ds if d[1] is ta]
    b = e.rnd.choice(same)[0][0] if ta.kind == 'ptr' else 'NIL'
    return '(%s %s %s)' % (a[0], e.rnd.choice(['=', '<>']), b)


def variant_use(st, ctx, e):
    """A field of one alternative written and read back on one line."""
    d = e.pick(lambda t: t.kind == 'record' and bool(t.variants), write=True)
    if not d:
        return None
    text, t = d
    alt = st.rnd.choice(t.variants)
    f, ft = st.rnd.choice(alt)
    # The tag field, when there is one, says which alternative holds.  (WITH
    # makes only the fixed fields visible here, not those of alternatives.)
    first = '%s.%s := %d; ' % (text, t.fields[-1][0], t.variants.index(alt)) if len(t.fields) > 1 else ''
    line = '%s%s.%s := %s;' % (first, text, f, e.expr_of(ft))
    target = e.pick(lambda u: same_kind(u, ft), write=True)
    if not ctx.pure and (target is None or st.rnd.random() < 0.5):
        items = []
        st.gen._show('%s.%s' % (text, f), ft, items)
        return [line + " WRITELN('%s', ' ', %s);" % (st.gen.names.new('w'), ', '.join(items))], 2
    if target is None:
        return None
    return [line + ' %s := %s.%s;' % (target[0], text, f)], 2


def same_kind(u, t):
    if t.kind in ('str', 'enum'):
        return u is t or t.kind == 'str' and u.kind == 'str'
    return u.kind == t.kind
