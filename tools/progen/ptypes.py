"""Types, variables and the declarations of a generated program.

Every name the generator makes is unique in the whole program, so a WITH
statement or a nested routine never hides another name by accident.
"""


class Type:
    """A type of the generated program.  `kind` is one of byte, int, word,
    long, sub, enum, char, bool, real, str, array, record, ptr (a pointer
    that always points at a block of its own: its target is reached with
    ^), list (a pointer to a list node, NIL or a node) and text."""

    def __init__(self, kind, name=None, **kw):
        self.kind = kind
        self.name = name          # the declared type name, when it has one
        self.lo = kw.get('lo')    # subrange bounds, enumeration 0..count-1
        self.hi = kw.get('hi')
        self.members = kw.get('members', [])  # enumeration constants
        self.length = kw.get('length', 255)   # string maximum length
        self.index = kw.get('index')          # array index type (sub or enum)
        self.elem = kw.get('elem')            # array element type
        self.fields = kw.get('fields', [])    # record fields: (name, Type)
        self.variants = kw.get('variants', [])  # alternatives: lists of fields
        self.target = kw.get('target')        # what a ptr points at

    def ref(self):
        """The text that names this type in a declaration."""
        if self.name:
            return self.name
        return {'byte': 'BYTE', 'int': 'INTEGER', 'word': 'WORD', 'long': 'LONGINT',
                'char': 'CHAR', 'bool': 'BOOLEAN', 'real': 'REAL'}.get(self.kind) or (
            'STRING' if self.length == 255 else 'STRING[%d]' % self.length)

    def is_int(self):
        return self.kind in ('byte', 'int', 'word', 'long', 'sub')

    def is_scalar(self):
        return self.kind not in ('array', 'record', 'ptr', 'list', 'text')

    def bounds(self):
        """The value range a variable of this type holds."""
        return {'byte': (0, 255), 'int': (-32768, 32767), 'word': (0, 65535),
                'long': (-2147483648, 2147483647)}.get(self.kind, (self.lo, self.hi))


BYTE = Type('byte')
INT = Type('int')
WORD = Type('word')
LONG = Type('long')
CHAR = Type('char')
BOOL = Type('bool')
REAL = Type('real')
STRING = Type('str', length=255)

INT_TYPES = [BYTE, INT, WORD, LONG]


class Var:
    """A variable, parameter or record field that statements can use.

    `role` is 'var' for an ordinary variable, 'loop' for a FOR control
    variable or loop counter (read only inside its own loop), 'param' and
    'varparam' for parameters."""

    def __init__(self, name, typ, role='var'):
        self.name = name
        self.type = typ
        self.role = role


class Names:
    """Hands out unique names with a readable prefix."""

    def __init__(self):
        self.count = {}

    def new(self, prefix):
        n = self.count.get(prefix, 0) + 1
        self.count[prefix] = n
        return '%s%d' % (prefix, n)


def make_types(rnd, names):
    """The TYPE section: a few enumerations, subranges, records and arrays."""
    decls = []
    enums, subs, records, arrays = [], [], [], []
    for _ in range(rnd.randint(1, 2)):
        tn = names.new('TE')
        members = ['%s%s' % (tn.lower()[1:], c) for c in 'abcdef'[:rnd.randint(2, 5)]]
        t = Type('enum', tn, lo=0, hi=len(members) - 1, members=members)
        enums.append(t)
        decls.append('  %s = (%s);' % (tn, ', '.join(members)))
    for _ in range(rnd.randint(1, 2)):
        lo = rnd.choice([0, 1, 2, 10])  # a sign cannot start a type denoter
        hi = lo + rnd.choice([3, 5, 9, 20, 100])
        tn = names.new('TS')
        t = Type('sub', tn, lo=lo, hi=hi)
        subs.append(t)
        decls.append('  %s = %d..%d;' % (tn, lo, hi))
    for _ in range(rnd.randint(1, 2)):
        tn = names.new('TA')
        lo = rnd.choice([0, 1, -2])
        idx = rnd.choice(subs + enums + [Type('sub', None, lo=lo, hi=lo + rnd.randint(2, 6))])
        elem = rnd.choice([BYTE, INT, LONG, CHAR, BOOL, INT, Type('str', length=rnd.choice([4, 8]))])
        t = Type('array', tn, index=idx, elem=elem)
        arrays.append(t)
        decls.append('  %s = ARRAY[%s] OF %s;' % (tn, index_text(idx), elem.ref()))
    for _ in range(rnd.randint(1, 2)):
        tn = names.new('TR')
        fields = []
        for _ in range(rnd.randint(2, 4)):
            ft = rnd.choice([BYTE, INT, LONG, CHAR, BOOL, REAL, WORD,
                             Type('str', length=rnd.choice([5, 8])), rnd.choice(enums)])
            fields.append((names.new(tn.lower()[1:] + 'f'), ft))
        t = Type('record', tn, fields=fields)
        records.append(t)
        decls.append('  %s = RECORD' % tn)
        for fname, ft in fields:
            decls.append('    %s: %s;' % (fname, ft.ref()))
        decls.append('  END;')
    for rt in records[:1]:
        tn = names.new('TA')
        t = Type('array', tn, index=Type('sub', None, lo=1, hi=rnd.randint(2, 4)), elem=rt)
        arrays.append(t)
        decls.append('  %s = ARRAY[%s] OF %s;' % (tn, index_text(t.index), rt.name))
    return decls, enums, subs, records, arrays


def index_text(idx):
    if idx.name:
        return idx.name
    return '%d..%d' % (idx.lo, idx.hi)


def scalar_pool(enums, subs):
    """The scalar types a variable may have."""
    return [BYTE, INT, WORD, LONG, CHAR, BOOL, REAL, STRING,
            Type('str', length=8), Type('str', length=3)] + enums + subs
