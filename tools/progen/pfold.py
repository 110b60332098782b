"""The dialect's types and constant folding, as the generator needs them.

An expression text is parsed the way the dialect's parser reads it and
typed by the dialect's tables: the result type of each operator by the
classes of its operands, the comparisons and standard functions allowed,
the unary minus and NOT that a constant absorbs at once.  Constants are
folded and identities simplified by the dialect's folding rules, and the
operands re-associated so that constants meet.  The rules' own subtleties
are kept: an integer constant is INTEGER (up to 65535) or LONGINT by its
value, and one of 0..255 becomes a BYTE as soon as it stands as a factor;
a folded node is INTEGER or LONGINT by its value again; NOT 5 is a BYTE
of the value -6.

Where a rule, read to the letter, would compute something else than the
expression says, the model takes the sound form, the one the compiler is
to have:
- an identity over a computed operand (x * 1, x OR 0, 0 * x, b DIV 300
  ...) leaves the node's own type on what it keeps, so dropping an
  operator never changes a type (0 * i stays an INTEGER 0, not a BYTE);
  between two constants it gives a folded constant like any other;
- a / (x DIV y) is not re-associated as if DIV were "/", nor a / (x * y)
  over an integer product, nor (k DIV x) / c and its mirror;
- a node that re-association gives other operands (a constant moved out
  of a sum to meet the top node's other operand, the rotated node of
  a - (x + y)) takes the top node's type, so that 2.5 + (3 + i) does not
  add 2.5 in an INTEGER node.

`value` answers the generator: the folded value of an expression, or
NONCONST.  Values: an `Int` (an int with its type kind), float (REAL), bool,
('c', code) for a CHAR, ('s', text) for a string, ('e', ordinal) for an
enumeration constant.  `analyse` answers the model test: the type and the
value of an expression over variables of given types and values, or the
compile error it must give.
"""


import re

from pfold_tree import ByteInt, CompileError, INTS, Int, NONCONST, is_int, typed_int
from pfold_parse import Parser
from pfold_eval import evaluate, operand


# ---- entries ----------------------------------------------------------------

def parse(text, enums=(), types=None):
    """The folded tree of the expression text as a factor (in parentheses),
    or CompileError."""
    p = Parser('(' + re.sub(r'\{[^}]*\}', '', text) + ')', enums, types)
    n = p.signed_factor()
    if p.pos != len(p.toks):
        raise ValueError('text after the expression')
    return n


def as_value(n):
    if not n.is_const() or n.call == 'set':
        return NONCONST
    v = n.const
    if n.kind in INTS or n.kind is None and is_int(v):
        return typed_int(v, n.kind)    # of a type unknown to the caller: an Int of kind None
    if n.kind is None:
        return NONCONST
    if n.kind == 'char':
        return ('c', v)
    if n.kind == 'str':
        return ('s', v)
    if n.kind == 'enum':
        return ('e', v)
    return v


# What the model raises on a text it cannot fold (beside a compile error).
NOT_FOLDED = (ValueError, IndexError, TypeError, KeyError, OverflowError, ZeroDivisionError)


def value(text, enums=(), types=None):
    """The folded value of the expression text, or NONCONST.  types, when
    given, is called with a name and its selectors (None for a call) and
    answers its type or type kind."""
    try:
        return as_value(parse(text, enums, types))
    except (CompileError,) + NOT_FOLDED:
        return NONCONST


def refusal(text, enums=(), types=None):
    """The number of the compile error that folding the expression text
    gives, or None."""
    try:
        parse(text, enums, types)
    except CompileError as e:
        return e.args[0] if e.args else None
    except NOT_FOLDED:
        return None
    return None


def analyse(text, types, env, enums=()):
    """(kind, value) of the expression over variables of the given kinds
    (name -> kind) and values (name -> value), as written by WRITELN: an
    integer widened to LONGINT from its type; or ('error', number)."""
    types = {k.upper(): t for k, t in types.items()}
    env = {k.upper(): v for k, v in env.items()}
    try:
        n = parse(text, enums, lambda name, sels: types.get(name + ''.join(sels or ())))
    except CompileError as e:
        return 'error', e.args[0]
    if n.kind == 'enum':
        return n.kind, evaluate(n, env)
    target = 'long' if n.kind in INTS else n.kind
    return n.kind, operand(n, target, env)
