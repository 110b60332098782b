"""Values seen through other types and other names: value casts, untyped
constants and constant expressions in CONST, SIZEOF of a name, whole
records and arrays copied and passed by value, "@" of variables written
through the pointer, variables ABSOLUTE over others and the bit
instructions on the main program's variables that {$M} places.

Each follows the dialect's rules where both compilers agree:
- A value cast's operand is a CHAR, INTEGER, BYTE, LONGINT or enumeration
  value (the kinds the conversion table takes; a WORD, subrange or BOOLEAN
  is error 44).  BYTE(x) and CHAR(x) keep the low byte, INTEGER(x) widens
  a one-byte value without its sign and keeps the low word of a LONGINT.
  The operand is never a constant (fpc refuses BYTE(300)) and never a DIV,
  MOD or shift, whose low bits depend on the width it is worked in.
- An untyped constant is a number, a character or a folded expression of
  earlier constants; the model folds a use of its name as it folds the
  definition (pfold.NamedConst).  No string constants: error 32 here.
- SIZEOF names a type or a variable of a size both compilers give alike:
  the integers, CHAR, BOOLEAN, strings, enumerations and arrays of
  INTEGER or LONGINT (REAL, records and subranges are laid out otherwise
  by fpc).
- A variable ABSOLUTE over another has the other's size (the H8 keeps a
  word's high byte first, so a BYTE over an INTEGER would differ).
"""

from ptypes import Var, Type, BYTE, INT, WORD, LONG, CHAR
from pfold import value, is_int
import pexpr

SIZES = {'byte': 1, 'int': 2, 'word': 2, 'long': 4, 'char': 1, 'bool': 1}
TYPE_NAMES = {'BYTE': 1, 'INTEGER': 2, 'WORD': 2, 'LONGINT': 4, 'CHAR': 1, 'BOOLEAN': 1, 'STRING': 256}


def size_of(t):
    """The size both compilers give a variable of type t, or None."""
    if t.kind in SIZES:
        return SIZES[t.kind]
    if t.kind == 'str':
        return t.length + 1
    if t.kind == 'enum':
        return 1
    if t.kind == 'array' and t.elem.kind in ('int', 'long'):
        idx = t.index
        count = len(idx.members) if idx.kind == 'enum' else idx.hi - idx.lo + 1
        return count * SIZES[t.elem.kind]
    return None


# ---- leaves of integer and CHAR expressions ------------------------------

CAST_OPERANDS = ('char', 'int', 'byte', 'long', 'enum')


def cast_operand(e, kinds):
    """A non-constant operand of one of the kinds for a value cast, and its
    kind: a designator, or a sum or difference of one with a small value."""
    d = e.pick(lambda t: t.kind in kinds)
    if not d:
        return None
    text, t = d
    if t.kind in ('int', 'long', 'byte') and e.rnd.random() < 0.3:
        cls = {'byte': 'B', 'int': 'I', 'long': 'L'}[t.kind]
        text = pexpr.wrap(cls, '(%s %s %d)' % (text, e.rnd.choice('+-'), e.rnd.randint(1, 9)))
    return text, t.kind


def value_cast(e):
    """BYTE(x), INTEGER(x) or ORD(CHAR(x)) as an integer leaf and its class."""
    rnd = e.rnd
    target = rnd.choice(['BYTE', 'INTEGER', 'CHAR'])
    got = cast_operand(e, CAST_OPERANDS)
    if not got:
        return None
    text, kind = got
    if is_int(value(text, e.c.gen.enums, e.type_of)):
        return None
    if target == 'CHAR':
        return 'ORD(CHAR(%s))' % text, 'B'
    return '%s(%s)' % (target, text), 'B' if target == 'BYTE' else 'I'


def char_cast(e):
    """CHAR(x) of a value kept printable: 32 + (x AND 63) of a byte, or a
    CHAR or a one-byte cast of one."""
    got = cast_operand(e, CAST_OPERANDS)
    if not got:
        return None
    text, kind = got
    if kind == 'char':
        return 'CHAR(BYTE(%s) AND 31 OR 64)' % text
    if kind == 'enum':
        return 'CHAR(ORD(%s) + 65)' % text
    return 'CHAR((BYTE(%s) AND 63) + 32)' % text


def named_const(e):
    """An untyped constant of the program as an integer leaf and its class."""
    names = [n for n, (_, cls) in e.c.gen.const_ints.items()]
    if not names:
        return None
    n = e.rnd.choice(names)
    return n, e.c.gen.const_ints[n][1]


def sizeof_leaf(e):
    sized = e.c.gen.sizes
    if not sized:
        return None
    name = e.rnd.choice(sorted(sized))
    return 'SIZEOF(%s)' % name, 'I'


def extra_int_leaf(e):
    """A leaf of the features of this module, or None."""
    g = e.c.gen
    r = e.rnd.random()
    if r < 0.5 and 'valuecast' in g.features:
        got = value_cast(e)
        if got:
            pexpr.uses(g, 'valuecast')
        return got
    if r < 0.8 and 'constexpr' in g.features:
        got = named_const(e)
        if got:
            pexpr.uses(g, 'constexpr')
        return got
    if 'sizeof' in g.features:
        got = sizeof_leaf(e)
        if got:
            pexpr.uses(g, 'sizeof')
        return got
    return None


# ---- the CONST section -------------------------------------------------------

def const_section(gen):
    """Untyped constants: numbers, characters and expressions over earlier
    ones, each kept where both compilers fold it to the same value (the
    model's value is the plain arithmetic's, within its class)."""
    rnd = gen.rnd
    lines = []
    for _ in range(rnd.randint(2, 5)):
        name = gen.names.new('c')
        known = list(gen.const_ints)
        r = rnd.random()
        if r < 0.3 or not known:
            v = rnd.choice([0, 1, 2, 3, 5, 7, 12, 100, 200, 255, 256, 1000, 30000, 70000, 100000])
            text = pexpr.lit(v) if rnd.random() < 0.8 else '(-%d)' % v if v else '0'
            plain = -v if text.startswith('(-') else v
        elif r < 0.4:
            lines.append('  %s = %s;' % (name, rnd.choice(["'a'", "'Q'", "'7'"])))
            continue
        else:
            a = rnd.choice(known)
            b = rnd.choice(known + [None])
            op = rnd.choice(['+', '-', '*', 'DIV', 'MOD', 'AND', 'OR'])
            k = rnd.randint(1, 9)
            text = '%s %s %s' % (a, op, b if b else k)
            plain = arith(gen.const_plain[a], op, gen.const_plain[b] if b else k)
        if plain is None:
            continue
        gen.const_defs[name.upper()] = text
        v = value(name, gen.enums, gen.named_value)
        if not is_int(v) or v != plain or not -2147483648 <= plain <= 2147483647 or 32767 < plain <= 65535:
            del gen.const_defs[name.upper()]
            continue
        gen.const_plain[name] = plain
        gen.const_ints[name] = (text, {'byte': 'B', 'long': 'L'}.get(v.kind, 'I'))
        lines.append('  %s = %s;' % (name, text))
    if lines:
        pexpr.uses(gen, 'constexpr')
    return lines


def arith(a, op, b):
    """a op b as fpc computes it, None where the dialect's DIV and MOD of
    negative values or a zero divisor would need care."""
    if op in ('DIV', 'MOD') and (b <= 0 or a < 0):
        return None
    if op in ('AND', 'OR') and (a < 0 or b < 0):
        return None
    return {'+': a + b, '-': a - b, '*': a * b, 'DIV': a // b if b else None, 'MOD': a % b if b else None,
            'AND': a & b, 'OR': a | b}[op]


def size_names(gen, types, globals_):
    """The names SIZEOF may take, with their sizes."""
    out = {n: s for n, s in TYPE_NAMES.items()}
    for t in types:
        s = size_of(t)
        if s is not None and t.name:
            out[t.name] = s
    for v in globals_:
        s = size_of(v.type)
        if s is not None and v.role == 'var':
            out[v.name] = s
    return out


# ---- whole records and arrays -----------------------------------------------

def whole_copies(gen, globals_):
    """A second variable of a record or array type copied whole from the
    first, changed and copied back, and a procedure that takes one by value,
    changes its copy and shows it; the caller's stays as it was."""
    Ctx, Expr = pexpr.Ctx, pexpr.Expr
    rnd = gen.rnd
    kinds = [v for v in globals_ if v.type.kind in ('record', 'array') and v.type.name and v.role == 'var']
    if not kinds:
        return None
    src = rnd.choice(kinds)
    t = src.type
    dst = Var(gen.names.new('gc'), t)
    param = Var(gen.names.new('a'), t, 'param')
    name = gen.names.new('pv')
    ctx = Ctx(gen, [param], [])
    e = Expr(ctx)
    changes = []
    for _ in range(rnd.randint(1, 2)):
        d = e.pick(lambda u: u.is_scalar() and u.kind not in ('real',), write=True)
        if d:
            changes.append('%s := %s;' % (d[0], Expr(Ctx(gen, [param] + globals_, [])).expr_of(d[1], 1)))
    routine = ['PROCEDURE %s(%s: %s); {d:%s}' % (name, param.name, t.ref(), name), 'BEGIN'] + [
        '  ' + l for l in changes + gen.print_lines([param])] + ['END;']
    ctx_main = Ctx(gen, [dst] + globals_, [])
    em = Expr(ctx_main)
    main = ['%s := %s; {i:%s}' % (dst.name, src.name, dst.name)]
    d = em.pick(lambda u: u.is_scalar() and u.kind != 'real', write=True)
    if d and d[0].startswith(dst.name):
        main.append('%s := %s;' % (d[0], em.expr_of(d[1], 1)))
    main.append('%s(%s);' % (name, dst.name))
    if rnd.random() < 0.5:
        main.append('%s := %s;' % (src.name, dst.name))
    main += gen.print_lines([src, dst])
    pexpr.uses(gen, 'wholecopy')
    return {'vars': [dst], 'routines': routine, 'main': main}


# ---- "@" of variables ----------------------------------------------------------

def address_writes(gen, globals_):
    """Pointers made by "@" of a global, of a record's field or of a local,
    written through and read back beside the variable's own name."""
    rnd = gen.rnd
    cands = [v for v in globals_ if v.role == 'var' and v.type.kind in ('int', 'byte', 'long', 'char', 'word')]
    if not cands:
        return None
    x = rnd.choice(cands)
    t = x.type
    ptype = Type('ptr', gen.names.new('TP'), target=t)
    p = Var(gen.names.new('pa'), ptype)
    val = {'int': lambda: pexpr.lit(rnd.randint(-300, 300)), 'byte': lambda: pexpr.lit(rnd.randint(0, 255)),
           'long': lambda: pexpr.lit(rnd.randint(-70000, 70000)), 'char': lambda: "'%s'" % rnd.choice('abXY'),
           'word': lambda: pexpr.lit(rnd.randint(0, 60000))}[t.kind]
    step = {'int': '{@cI(}(%s^ + 1){@)}', 'byte': '(%s^ AND 127)', 'long': '{@cL(}(%s^ - 5){@)}',
            'char': 'UPCASE(%s^)', 'word': '(%s^ AND 255)'}[t.kind]
    shown = 'ORD(%s)' if t.kind == 'char' else '%s'
    main = ['%s := @%s; {i:%s}' % (p.name, x.name, p.name),
            '%s^ := %s; WRITELN(\'%s \', %s);' % (p.name, val(), p.name, shown % x.name),
            '%s := %s; WRITELN(\'%s \', %s);' % (x.name, val(), x.name, shown % (p.name + '^')),
            '%s^ := %s; WRITELN(\'%s \', %s, \' \', %s);' % (p.name, step % p.name, p.name,
                                                           shown % x.name, shown % (p.name + '^'))]
    # A local of a procedure reached through a pointer the procedure makes.
    name = gen.names.new('pq')
    loc = Var(gen.names.new('v'), t)
    lp = Var(gen.names.new('v'), ptype)
    routine = ['PROCEDURE %s; {d:%s}' % (name, name), 'VAR', '  %s: %s;' % (loc.name, t.ref()),
               '  %s: %s;' % (lp.name, ptype.name), 'BEGIN',
               '  %s := %s; %s := @%s; %s^ := %s;' % (loc.name, val(), lp.name, loc.name, lp.name, val()),
               '  WRITELN(\'%s \', %s); %s := %s; WRITELN(\'%s \', %s);' % (
                   loc.name, shown % loc.name, loc.name, step % lp.name, loc.name, shown % (lp.name + '^')),
               'END;']
    main.append('%s;' % name)
    pexpr.uses(gen, 'addrof')
    return {'types': ['  %s = ^%s;' % (ptype.name, t.ref())], 'vars': [p], 'routines': routine, 'main': main}


# ---- ABSOLUTE and the bit instructions ----------------------------------------

ALIASES = [(INT, WORD), (INT, INT), (BYTE, CHAR), (CHAR, BYTE), (LONG, LONG), (WORD, INT), (BYTE, BYTE)]


def absolute_vars(gen):
    """A variable and another ABSOLUTE over it, written through either name
    and with single bits set, cleared and flipped (x := x OR 8, x := x AND
    NOT 8 written as its mask, x := x XOR 8), read through both.  Globals
    when {$M} places the main program's variables (ABSOLUTE over one needs
    its address), else a procedure's locals."""
    rnd = gen.rnd
    base_t, alias_t = rnd.choice(ALIASES)
    base = Var(gen.names.new('gb'), base_t)
    alias = Var(gen.names.new('gz'), alias_t)
    decls = ['  %s: %s; {d:%s}' % (base.name, base_t.ref(), base.name),
             '  %s: %s ABSOLUTE %s; {d:%s}' % (alias.name, alias_t.ref(), base.name, alias.name)]
    main = bit_updates(rnd, base, alias)
    main[0] += ' {i:%s}' % alias.name
    pexpr.uses(gen, 'absolute')
    if gen.placed:
        return {'decls': decls, 'main': main}
    name = gen.names.new('pb')
    untagged = ['  %s: %s;' % (base.name, base_t.ref()), '  %s: %s ABSOLUTE %s;' % (alias.name, alias_t.ref(), base.name)]
    routine = ['PROCEDURE %s; {d:%s}' % (name, name), 'VAR'] + untagged + ['BEGIN'] + [
        '  ' + l.split(' {i:')[0] for l in main] + ['END;']
    return {'routines': routine, 'main': ['%s;' % name]}


def bit_updates(rnd, base, alias):
    """The writes through both names and the lines that show both."""

    def show(v):
        return 'ORD(%s)' % v.name if v.type.kind == 'char' else v.name

    def start(v):
        if v.type.kind == 'char':
            return "'%s'" % rnd.choice('AbQ0')
        lo, hi = {'byte': (0, 255), 'int': (-500, 500), 'word': (0, 40000), 'long': (-90000, 90000)}[v.type.kind]
        return pexpr.lit(rnd.randint(lo, hi))

    main = ['%s := %s; {i:%s}' % (base.name, start(base), base.name)]
    for _ in range(rnd.randint(2, 5)):
        v = rnd.choice([base, alias])
        if v.type.kind == 'char' or rnd.random() < 0.25:
            main.append('%s := %s;' % (v.name, start(v)))
        else:
            width = 8 if v.type.kind == 'byte' else 16 if v.type.kind in ('int', 'word') else 32
            bit = 1 << rnd.randrange(min(width, 15))
            r = rnd.random()
            if r < 0.4:
                main.append('%s := %s OR %d;' % (v.name, v.name, bit))
            elif r < 0.7:
                main.append('%s := %s XOR %d;' % (v.name, v.name, bit))
            elif v.type.kind == 'byte':
                main.append('%s := %s AND %d;' % (v.name, v.name, 255 - bit))
            elif v.type.kind == 'word':
                main.append('%s := %s AND %d;' % (v.name, v.name, 65535 - bit))
            else:
                main.append('%s := %s AND (%s);' % (v.name, v.name, pexpr.lit(-1 - bit)))
        main.append("WRITELN('%s ', %s, ' ', %s);" % (v.name, show(base), show(alias)))
    return main
