"""The features a generated program may use, each switchable on its own so
that a fault met by one does not hide the others.

A program records the features it used in its first comment line
(`{ uses: pointer real }`); `uses` reads them back for the counts.
"""

import re

FEATURES = {
    'pointer': 'pointers to records and scalars, NEW and DISPOSE, lists walked by WHILE',
    'tconst': 'typed constants (scalar, array, record), read and written',
    'variant': 'variant records: a field written, the same field read',
    'forward': 'FORWARD routines',
    'succpred': 'SUCC and PRED of integer values',
    'strproc': 'STR, VAL and DELETE',
    'read': 'READ and READLN from the standard input',
    'files': 'text files written, read back and read from prepared files',
    'real': 'REAL + - * / between every operand type, comparisons, TRUNC',
    'realfunc': 'SIN, COS and SQRT of REAL values, ABS of a REAL',
    'enumcast': 'casts to enumerations',
    'varshift': 'shifts by a variable count, 0 included',
    'charword': 'CHAR and WORD values in every operator position, CHAR and WORD FOR variables',
    'sidefx': 'functions with side effects, results as operands and arguments',
    'strvar': 'string VAR parameters',
    'forbounds': 'FOR bounds that read or (through a function) change the control variable or a global',
    'condexit': 'conditional EXITs after AND and OR conditions, locals loaded before and after',
    'valuecast': 'BYTE(x), INTEGER(x) and CHAR(x) of every operand kind the conversions take',
    'wholecopy': 'whole records and arrays assigned and passed by value',
    'nest2': 'routines nested two deep reaching both levels above',
    'constexpr': 'untyped constants and constant expressions in CONST',
    'addrof': '"@" of variables, written through the pointer',
    'sizeof': 'SIZEOF of a type or variable name',
    'absolute': 'ABSOLUTE over a variable, {$M}-placed variables, single-bit updates',
}

USES = re.compile(r'\{ uses:([^}]*)\}')


def parse(on=None, off=None):
    """The set of features from a comma-separated list to keep (all when
    None) and one to leave out; an unknown name is a ValueError."""
    chosen = set(FEATURES) if not on else set(names(on))
    return chosen - set(names(off or ''))


def names(text):
    out = [n.strip() for n in text.split(',') if n.strip()]
    bad = [n for n in out if n not in FEATURES]
    if bad:
        raise ValueError('unknown feature %s (known: %s)' % (', '.join(bad), ', '.join(sorted(FEATURES))))
    return out


def uses(src):
    """The features a program's text says it used."""
    m = USES.search(src)
    return set(m.group(1).split()) if m else set()
