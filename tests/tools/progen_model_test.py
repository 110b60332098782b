#!/usr/bin/env python3
"""The random test's model of types and folding against the compiler.

Each row is an expression over the fixture's variables.  The model
(tools/progen/pfold.py) says what type and value it has, or which compile
error it gives.  tarvel compiles a program that prints the expression, and
for an integer also the comparisons whose outcome its type decides (at
byte width for a BYTE, unsigned for a WORD, a BYTE never below 0), and
statements that compile only for some types (no REAL is compared with a
LONGINT, no NOT takes a WORD); h8run runs it.  A row marked as a known
fault is one where the compiler is wrong by the dialect's rules; it is
reported, not failed, and said to be mended once the compiler agrees.

    progen_model_test.py TARVEL H8RUN
"""

import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools', 'progen'))

import pfold    # noqa: E402


class Enum:
    kind = 'enum'
    members = ['red', 'green', 'blue']


COLOR = Enum()

# name: (declared type, kind for the model, value as the target holds it, Pascal value)
FIXTURE = [
    ('b', 'BYTE', 'byte', 7, '7'), ('b2', 'BYTE', 'byte', 200, '200'),
    ('i', 'INTEGER', 'int', -10, '-10'), ('j', 'INTEGER', 'int', 1000, '1000'),
    ('k', 'INTEGER', 'int', 2, '2'), ('k1', 'INTEGER', 'int', 1, '1'), ('m', 'INTEGER', 'int', 5, '5'),
    ('w', 'WORD', 'word', 14050, '14050'), ('w2', 'WORD', 'word', 40000, '40000'),
    ('l', 'LONGINT', 'long', 40, '40'), ('l2', 'LONGINT', 'long', 100000, '100000'),
    ('r', 'REAL', 'real', 2.5, '2.5'), ('c', 'CHAR', 'char', 97, "'a'"),
    ('s', 'STRING[20]', 'str', 'hello', "'hello'"), ('t', 'BOOLEAN', 'bool', True, 'TRUE'),
    ('sr', '1..10', 'sub', 5, '5'), ('e', 'TColor', COLOR, 1, 'green'),
    # For the comparisons of the probes: the lowest INTEGER, a BYTE 0 and
    # a BYTE set to each integer's low byte.
    ('pin', 'INTEGER', 'int', -32768, '-32768'), ('pbz', 'BYTE', 'byte', 0, '0'),
    ('pbv', 'BYTE', 'byte', 0, '0'),
]
TYPES = {name: kind for name, _, kind, _, _ in FIXTURE}
VALUES = {name: v for name, _, _, v, _ in FIXTURE}

B = ('a minus, SUCC or PRED that takes a BYTE constant out of 0..255 gives an INTEGER, '
     'a departure from the rules, which keep the BYTE type')

# (expression, known fault or None)
ROWS = [
    # integer constants and their types
    ('7 DIV -2', None), ('7 MOD -2', None), ('-7 DIV 2', None), ('-7 MOD 2', None),
    ('1 SHL 33', None), ('-1 SHR 28', None), ('2 + 3', None), ('300 - 45', None),
    ('200 + 100', None), ('3 * 100', None), ('1000 * 1000', None), ('70000 - 5', None),
    ('NOT 5', None), ('NOT 0', None), ('NOT (-5)', None), ('-(5)', B), ('(-5)', None),
    ('-32768', None), ('65535', None), ('65536', None), ('12 AND 10', None), ('12 OR 3', None),
    ('12 XOR 10', None), ('(3 + 4) * 2', None), ('-(2 + 3)', None), ('ABS(-5)', None),
    ('ABS(-100000)', None), ('SUCC(254)', None), ('PRED(1)', None), ('PRED(0)', B),
    ('SUCC(255)', B), ("ORD('A')", None), ("LENGTH('abc')", None), ('TRUNC(2.75)', None),
    ('TRUNC(-2.75)', None), ('ORD(blue)', None), ('SIZEOF(l)', None), ('(-1) * (-1)', None),
    # operators over every integer class
    ('b + b2', None), ('b + i', None), ('b - 10', None), ('i * j', None), ('b * b2', None),
    ('b DIV 3', None), ('b DIV k', None), ('j DIV b', None), ('l2 DIV 3', None), ('b MOD 4', None),
    ('j MOD 7', None), ('b SHL 2', None), ('j SHR 1', None), ('l SHL 4', None), ('b AND 12', None),
    ('i OR 3', None), ('w XOR 7', None), ('l2 AND 65535', None), ('w + 1', None), ('sr + 1', None),
    ('w2 - 1', None), ('w2 + l', None), ('(b * b2) SHL 1', None), ('NOT (b + b2)', None),
    ('-(i + j)', None), ('l2 - j', None), ('ABS(i)', None), ('ABS(l)', None), ('ABS(sr)', None),
    ('SUCC(i)', None), ('PRED(b)', None), ('l XOR 3', None), ('b XOR b2', None), ('b2 SHR 3', None),
    ('w DIV 3', None), ('w2 MOD 7', None), ('i DIV 4', None), ('w2 DIV 4', None), ('i MOD 4', None), ('LENGTH(s)', None), ('ORD(c)', None), ('ORD(e)', None),
    # identities
    ('w * 1', None), ('1 * w', None), ('w OR 0', None), ('w AND (-1)', None), ('w DIV 1', None),
    ('w2 * 1', None), ('NOT (w * 1)', None), ('NOT (w * 2)', None), ('ABS(1 * w)', None),
    ('b * 1', None), ('(b * 1) - b2', None), ('b OR 0', None), ('i * 1', None), ('sr * 1', None),
    ('i DIV (-1)', None),
    ('l2 * (-1)', None), ('l2 DIV 1', None),
    ('0 * l', None), ('l * 0', None), ('(0 * l) - b', None), ('0 * i', None), ('(0 * i) - b', None),
    ('(2 * 1) - b', None), ('(5 AND (-1)) - b', None), ('(0 * 5) - b', None), ('(i - i) - b', None),
    ('b AND 0', None), ('l2 AND 0', None), ('i OR (-1)', None), ('l2 OR (-1)', None),
    ('b DIV 300', None), ('b DIV 256', None), ('i AND NOT i', None), ('i OR NOT i', None),
    # re-association
    ('3 + (i + 4)', None), ('(i + 3) - 5', None), ('10 - (i - 2)', None), ('(6 * i) DIV 3', None),
    ('(2 * i) DIV 6', None), ('(4 * j) DIV 6', None), ('12 DIV (k DIV 2)', None),
    ('(3 + b) + j', None), ('(b + 3) + j', None), ('(b AND 15) OR (-16)', None),
    ('(2 * b) * j', None), ('2.5 + (3 + i)', None), ('(i + 3) + 2.5', None), ('r - (i + j)', None),
    ('7.5 - (b + i)', None), ('2.5 - (m - k)', None), ('(3 + m) - 0.5', None), ('(m - 3) + 0.5', None),
    ('(3 - m) - 0.5', None), ('(m * 3) / 2', None), ('(3 * m) / 4', None), ('(j - 3) - 5', None), ('(3 - j) + 5', None), ('j - (3 - b)', None),
    # comparisons and BOOLEAN operators
    ('b < 0', None), ('b >= 0', None), ('b <= 255', None), ('b > 255', None), ('b = 256', None),
    ('b <> -1', None), ('300 > b', None), ('b < 100', None), ('i < j', None), ('l >= 40', None),
    ("c = 'a'", None), ("s = 'hello'", None), ("s < 'help'", None), ('r > 2', None),
    ('e = green', None), ('e < blue', None), ('(i OR 3) = 0', None), ('(b AND 4) = 4', None),
    ('t AND NOT t', None), ('t OR NOT t', None), ('TRUE XOR t', None), ('t XOR FALSE', None),
    ('t AND TRUE', None), ('FALSE OR t', None), ('(b < 0) OR t', None), ('NOT (i < j)', None),
    ('ODD(7)', None), ('ODD(b)', None), ('3 < 5', None), ("'AB' < 'ABC'", None),
    ("c = s", None), ("s = c", None), ('r > i', None), ('i < r', None), ('t > FALSE', None),
    ("c IN ['a'..'m']", None), ('i IN [1, 2]', None), ('l IN [1..5]', None), ("'BA' > 'AB'", None), ("'AB' = 'A'", None), ('5 IN [1, 3..6]', None), ('b IN [0..6]', None),
    # CHAR, STRING and enumerations
    ("s + 'x'", None), ("'' + s", None), ("'' + c", None), ("LENGTH('' + 'q')", None), ("c + 'b'", None), ("'AB' + 'C'", None), ('COPY(s, 2, 3)', None),
    ('CHR(65)', None), ('CHR(b + 60)', None), ("UPCASE('q')", None), ('UPCASE(c)', None),
    ("SUCC('a')", None), ('SUCC(c)', None), ('PRED(e)', None), ('SUCC(red)', None),
    ("POS('l', s)", None), ('s + c', None), ('c + c', None), ('LENGTH(c)', None),
    # REAL
    ('3 / 2', None), ('3.5 * 2', None), ('1.25 + 2', None), ('7 - 2.5', None), ('r * 2', None),
    ('r + i', None), ('r - l', None), ('r / b', None), ('i / 4', None), ('-r', None),
    ('ABS(r - 5)', None), ('TRUNC(r * 3)', None), ('0 * r', None), ('1.0 * i', None),
    ('r * 1', None), ('0.0 + i', None), ('i + 0.0', None), ('12.0 / (r / 2.0)', None),
    ('9.2 / (l DIV 13)', None), ('12 / (m DIV 2)', None), ('r / (m DIV 2)', None),
    ('12 / (k * m)', None), ('(7 DIV k1) / 2', None), ('(m DIV 2) / 4', None),
    ('(12 / k) * 3', None), ('(r * 4) / 2', None), ('SQRT(16)', None), ('SQRT(-4)', None), ('SIN(0)', None),
    # compile errors
    ('NOT w', None), ('-sr', None), ("'A' - 'B'", None), ('r < l', None), ('l < r', None),
    ('ORD(t)', None), ('ORD(5)', None), ('b DIV 0', None), ('b MOD 0', None), ('r / 0', None),
    ('r / (0.0 / m)', None), ('12 / ((0.0 * 5) / (l DIV 2))', None), ('r / (0.5 / m)', None),
    ('NOT c', None), ('r DIV 2', None), ('NOT r', None), ('ODD(r)', None), ('CHR(c)', None),
    ("s - s", None), ('b + t', None), ('e + 1', None), ('ABS(w)', None), ('c < s', None),
    ('e = 1', None), ("c IN [1, 2]", None), ('ABS(c)', None),
]


def probes(expr, kind):
    """The texts printed for a row.  An integer's value is printed, then
    compared at its own width (with a BYTE of its low byte, pbv), against
    0 (never less for a BYTE) and against the lowest INTEGER (unsigned
    for a WORD)."""
    e = '(%s)' % expr
    if kind in pfold.INTS:
        texts = [e, '(%s + pbz) = pbv' % e, e + ' < 0', e + ' >= pin']
    elif kind is COLOR or kind == 'enum':
        texts = ['ORD%s' % e]
    else:
        texts = [e]
    return texts


def compile_probes(expr, kind):
    """Statements that compile or not by the type of an integer: no REAL
    is compared with a LONGINT, no NOT takes a WORD or a subrange."""
    if kind not in pfold.INTS:
        return []
    return [('(%s) < r' % expr, "IF (%s) < r THEN WRITELN('T');" % expr),
            ('NOT (%s)' % expr, 'WRITELN(NOT (%s));' % expr)]


def model_line(text, env=VALUES):
    kind, v = pfold.analyse(text, TYPES, env, enums=[COLOR])
    if kind == 'real':
        return '%12.4f' % v
    if kind == 'char':
        return chr(v)
    if kind == 'bool':
        return 'T' if v else 'F'
    return str(v)


def statement(text, kind):
    if kind == 'real':
        return 'WRITELN(%s:12:4);' % text
    if kind == 'bool':
        return "IF %s THEN WRITELN('T') ELSE WRITELN('F');" % text
    return 'WRITELN(%s);' % text


def program(bodies):
    decls = '\n'.join('  %s: %s;' % (n, t) for n, t, _, _, _ in FIXTURE)
    sets = '\n'.join('  %s := %s;' % (n, p) for n, _, _, _, p in FIXTURE)
    return ('PROGRAM model;\nTYPE\n  TColor = (red, green, blue);\nVAR\n%s\nBEGIN\n%s\n%s\nEND.\n'
            % (decls, sets, '\n'.join(bodies)))


def compile_program(tools, text, work):
    """(asm path, None) or (None, the compile error's number)."""
    src, asm = os.path.join(work, 'model.pas'), os.path.join(work, 'model.asm')
    with open(src, 'w', encoding='latin-1') as f:
        f.write(text)
    if os.path.exists(asm):
        os.remove(asm)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, 'cfg'), SOURCE_DATE_EPOCH='1408986187')
    env.pop('DISPLAY', None)
    env.pop('WAYLAND_DISPLAY', None)
    subprocess.run([tools[0], src], cwd=work, env=env, capture_output=True, timeout=60)
    if not os.path.exists(asm):
        return None, 'no .asm'
    with open(asm, 'rb') as f:
        m = re.search(rb'^Error:\s*(\d+)', f.read(), re.M)
    return (None, int(m.group(1))) if m else (asm, None)


def model_rows():
    """(expr, known, model kind, [(probe, its kind, model line)] or None
    for a compile error, the low byte of the value) for every row."""
    rows = []
    for expr, known in ROWS:
        kind, v = pfold.analyse(expr, TYPES, VALUES, enums=[COLOR])
        if kind == 'error':
            rows.append((expr, known, 'error %d' % v, None, 0))
            continue
        env = dict(VALUES, pbv=v & 255 if pfold.is_int(v) else 0)
        lines = [(t, pfold.analyse(t, TYPES, env, enums=[COLOR])[0], model_line(t, env))
                 for t in probes(expr, kind)]
        rows.append((expr, known, kind, lines, env['pbv']))
    return rows


def row_body(lines, pbv):
    return ['pbv := %d;' % pbv] + [statement(t, k) for t, k, _ in lines]


def compile_alone(tools, rows, work):
    """Each row compiled alone: its compile error (None when it compiles),
    and the differences of its compile probes by row."""
    errors, wrong = {}, {}
    for expr, known, kind, lines, pbv in rows:
        body = row_body(lines, pbv) if lines else ['WRITELN(%s);' % expr]
        asm, err = compile_program(tools, program(body), work)
        errors[expr] = 'error %s' % err if err else None
        for text, stmt in compile_probes(expr, kind):
            k, v = pfold.analyse(text, TYPES, VALUES, enums=[COLOR])
            want = 'error %d' % v if k == 'error' else 'compiles'
            asm, err = compile_program(tools, program([stmt]), work)
            have = 'error %s' % err if err else 'compiles'
            if have != want:
                wrong.setdefault(expr, []).append('%s: model %s, tarvel %s' % (text, want, have))
    return errors, wrong


def run_together(tools, rows, work):
    """The rows in one program, one line of output per probe: the lines of
    each row, or a failure text."""
    asm, err = compile_program(tools, program(sum((row_body(r[3], r[4]) for r in rows), [])), work)
    if err:
        return 'the rows that compile alone do not compile together: error %s' % err
    run = subprocess.run([tools[1], '--lf', asm], capture_output=True, timeout=60)
    if run.returncode != 0:
        return 'the program of all rows did not end: %s' % run.stderr.decode('latin-1').strip()[-300:]
    output = run.stdout.decode('latin-1').split('\n')
    got, pos = {}, 0
    for row in rows:
        got[row[0]] = output[pos:pos + len(row[3])]
        pos += len(row[3])
    return got


def difference(row, got, wrong):
    """What differs between the model and tarvel on a row, or None."""
    expr, known, kind, lines, pbv = row
    want = kind if lines is None else [w for _, _, w in lines]
    if got == want:
        return '; '.join(wrong) or None
    if lines is None or isinstance(got, str):
        return 'model %s, tarvel %s' % (want if lines is None else 'compiles as ' + kind, got or 'compiles')
    return '; '.join('%s: model %r, tarvel %r' % (t, w, g) for (t, _, w), g in zip(lines, got) if w != g)


def main():
    tools = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix='progen-model-') as work:
        rows = model_rows()
        got, wrong = compile_alone(tools, rows, work)
        together = run_together(tools, [r for r in rows if r[3] is not None and got[r[0]] is None], work)
    if isinstance(together, str):
        print('FAIL: ' + together)
        return 1
    got.update(together)
    failures, faults, mended = [], [], []
    for row in rows:
        expr, known, kind = row[:3]
        detail = difference(row, got[expr], wrong.get(expr, []))
        if detail and known:
            faults.append(expr)
            print('known fault (%s): %s [%s]: %s' % (known, expr, kind, detail))
        elif detail:
            failures.append('%s [%s]: %s' % (expr, kind, detail))
        elif known:
            mended.append(expr)
    for expr in mended:
        print('known fault no longer seen, the row can lose its mark: %s' % expr)
    for line in failures:
        print('FAIL: ' + line)
    print('progen model: %d rows, %d agree, %d known faults, %d failed'
          % (len(rows), len(rows) - len(faults) - len(failures), len(faults), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
