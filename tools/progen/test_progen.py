"""Self-tests of the generator's switches, the input markers and the
reducer's rule on loop variables: python3 -m unittest discover -s tools/progen
(a few seconds; no compiler needed)."""

import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pfeat  # noqa: E402
from pprog import generate, checked_text, plain_text  # noqa: E402
from reducer import reads_unset  # noqa: E402
from runner import Tools, program_input, simulate  # noqa: E402
from pprog import Generator  # noqa: E402
from pexpr import Ctx, Expr  # noqa: E402
from ptypes import Var, Type, LONG, WORD  # noqa: E402

SEEDS = range(1, 41)

# What a program may not hold when a feature is left out.
TRACES = {
    'pointer': ['NEW(', 'DISPOSE(', re.compile(r'\bp[phw]\d+\b')],
    'tconst': [re.compile(r'\btc\d+: ')],
    'variant': ['CASE INTEGER OF', 'CASE BYTE OF', ': BYTE OF'],
    'forward': ['FORWARD'],
    'read': ['READ('],
    'files': ['ASSIGN(', 'TEXT'],
    'realfunc': ['SIN(', 'COS(', 'SQRT('],
    'sidefx': ['sx1'],
    'strvar': [re.compile(r'TS\d+ = STRING')],
    'forbounds': [re.compile(r'\bfi\d+\b')],
    'condexit': [re.compile(r'\b(pe|fe)\d+\b')],
    'valuecast': [re.compile(r'\b(BYTE|INTEGER|CHAR)\(')],
    'wholecopy': [re.compile(r'\bgc\d+\b')],
    'nest2': [re.compile(r'\bnf\d+\b')],
    'constexpr': [re.compile(r'^  c\d+ = ', re.M)],
    'addrof': ['@'],
    'sizeof': ['SIZEOF('],
    'absolute': ['ABSOLUTE'],
}


class FeatureSwitches(unittest.TestCase):
    def test_a_feature_left_out_leaves_no_trace(self):
        for feature, traces in TRACES.items():
            with self.subTest(feature=feature):
                on = pfeat.parse(None, feature)
                for seed in SEEDS:
                    text = plain_text(generate(seed, features=on))
                    code = text.split('\nTYPE', 1)[1]
                    for t in traces:
                        if isinstance(t, str):
                            self.assertNotIn(t, code, 'seed %d without %s' % (seed, feature))
                        else:
                            self.assertIsNone(t.search(code), 'seed %d without %s' % (seed, feature))
                    self.assertNotIn(feature, pfeat.uses(generate(seed, features=on)))

    def test_every_feature_is_used_somewhere(self):
        used = set()
        for seed in SEEDS:
            used |= pfeat.uses(generate(seed))
        self.assertEqual(used, set(pfeat.FEATURES))

    def test_unknown_feature_names_are_refused(self):
        with self.assertRaises(ValueError):
            pfeat.parse('pointer,pointers')
        self.assertEqual(pfeat.parse('real, files', 'files'), {'real'})

    def test_cpu_line_leads_the_program(self):
        for cpu, first in (('300H', '{ uses:'), ('2000', '{$CPU 2000}'), ('300L', '{$CPU 300L}')):
            self.assertTrue(generate(7, cpu=cpu).startswith(first), cpu)

    def test_generated_programs_read_no_unset_loop_variable(self):
        for seed in SEEDS:
            self.assertFalse(reads_unset(generate(seed).splitlines()), seed)


class InputMarkers(unittest.TestCase):
    def test_markers_give_the_standard_input_and_files(self):
        src = ('{@=stdin:12|ab} {i:INPUT}\n{@=stdin:|x} {i:INPUT}\n'
               '{@=file i1.txt:} {i:INPUT}\n{@=file i2.txt:1|2} {i:INPUT}\nBEGIN END.\n')
        stdin, files = program_input(src)
        self.assertEqual(stdin, b'12\nab\n\nx\n')
        self.assertEqual(files, {'i1.txt': b'\n', 'i2.txt': b'1\n2\n'})
        self.assertNotIn('12|ab', checked_text(src))
        self.assertNotIn('12|ab', plain_text(src))

    def test_generated_input_fits_the_scanner(self):
        for seed in SEEDS:
            for line in generate(seed).splitlines():
                self.assertLessEqual(len(line), 255, seed)


class LinkFailures(unittest.TestCase):
    """A program whose short call or branch cannot reach is a stated limit,
    not a fault of the code; every other load failure stays a fault."""
    CASES = [
        ("h8run: cannot load p.asm: linker failed: prog.o:fake:(.text+0x8d06): "
         "relocation truncated to fit: DISP16 against `u_BO.51'+ffffffff", 'too far'),
        ("h8run: cannot load p.asm: linker failed: prog.o:fake:(.text+0x12): "
         "relocation truncated to fit: DISP8 against `u_$4'", 'too far'),
        ("h8run: cannot load p.asm: line 12: unknown instruction 'mov.q'", 'h8run fault'),
        ("h8run: fault at P+4: access outside memory", 'h8run fault'),
    ]

    def test_cases(self):
        with tempfile.TemporaryDirectory() as d:
            for tail, kind in self.CASES:
                fake = os.path.join(d, 'h8run')
                with open(fake, 'w') as f:
                    f.write('#!/bin/sh\necho "%s" >&2\nexit 4\n' % tail.replace('`', '\\`').replace('$', '\\$'))
                os.chmod(fake, 0o755)
                tools = Tools('tarvel', fake)
                tools.inline = False
                res = simulate(tools, os.path.join(d, 'p.asm'), {'fpc': ''}, '')
                self.assertEqual(res['kind'], kind, tail)


class ReducerLoopVariables(unittest.TestCase):
    HEAD = ['VAR', '  k1: INTEGER; {d:k1}', '  g1: INTEGER; {d:g1}', 'BEGIN', '  g1 := 0; {i:g1}']

    CASES = [
        ('FOR sets its body', ['FOR k1 := 1 TO 3 DO BEGIN', 'g1 := k1;', 'END;'], False),
        ('FOR line dropped', ['g1 := k1;', 'END;'], True),
        ('WHILE counter on its line', ['k1 := 0; WHILE (k1 < 3) DO BEGIN k1 := k1 + 1;', 'g1 := k1;', 'END;'], False),
        ('REPEAT read by UNTIL', ['k1 := 0; REPEAT k1 := k1 + 1;', 'g1 := k1;', 'UNTIL k1 >= 3;'], False),
        ('set before read on one line', ['k1 := 0; WHILE NOT EOF(f) DO BEGIN k1 := k1 + 1 END;'], False),
        ('read before set on one line', ['g1 := k1; k1 := 0;'], True),
        ('read after its loop', ['FOR k1 := 1 TO 3 DO BEGIN', 'END;', 'g1 := k1;'], True),
        ('ELSE branch of a loop body', ['FOR k1 := 1 TO 3 DO BEGIN', 'IF g1 > 0 THEN BEGIN',
                                         'END ELSE BEGIN', 'g1 := k1;', 'END;', 'END;'], False),
        ('a variable with a first value', ['g1 := g1 + 1;'], False),
    ]

    def test_cases(self):
        for name, body, unset in self.CASES:
            with self.subTest(name):
                self.assertEqual(reads_unset(self.HEAD + body + ['END.']), unset)


class ExpressionClasses(unittest.TestCase):
    """Expressions over one variable, drawn many times."""

    def expr_over(self, var):
        g = Generator(3)
        g.enums = [Type('enum', 'TE1', lo=0, hi=2, members=['e1a', 'e1b', 'e1c'])]
        return Expr(Ctx(g, [var], []))

    def test_a_masked_longint_divisor_stays_a_longint(self):
        e = self.expr_over(Var('l1', LONG))
        seen = 0
        for _ in range(400):
            text, cls = e.divisor(2, False, 'B')
            if text.startswith('{@cL(}((l1 AND 127) OR 1)'):
                seen += 1
                self.assertEqual(cls, 'L', text)
        self.assertGreater(seen, 0)

    # (left, right) operands of an integer comparison and the text made.
    WORD_COMPARES = [
        (('w1', 'W'), ('(-5)', 'I'), '(w1 = ((-5) AND 32767))'),
        (('(-5)', 'I'), ('w1', 'W'), '(((-5) AND 32767) = w1)'),
        (('w1', 'W'), ('l1', 'L'), '(w1 = (l1 AND 32767))'),
        (('w1', 'W'), ('b1', 'B'), '(w1 = b1)'),
        (('w1', 'W'), ('w2', 'W'), '(w1 = w2)'),
        (('i1', 'I'), ('(-5)', 'I'), '(i1 = (-5))'),
    ]

    def test_a_word_is_compared_with_no_negative_value(self):
        class FirstChoice:
            def random(self):
                return 0.2          # the integer comparison

            def choice(self, seq):
                return seq[0]
        e = self.expr_over(Var('w1', WORD))
        e.rnd = FirstChoice()
        for left, right, want in self.WORD_COMPARES:
            with self.subTest(want):
                operands = iter([left, right])
                e.int_expr = lambda depth: next(operands)
                self.assertEqual(e.bool_expr(1), want)

if __name__ == '__main__':
    unittest.main()
