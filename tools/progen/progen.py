#!/usr/bin/env python3
"""progen: random programs compiled by tarvel and by fpc -Mtp, compared.

    progen.py [--n N] [--seed S] [--jobs J] [--out DIR] [--tarvel PATH]
              [--h8run PATH] [--cpu 300H|2000|300L] [--features A,B]
              [--without A,B] [--reduce-seconds T] [--print SEED]

Generates N programs from seeds S, S+1, ...; throws away those that fpc's
range- and overflow-checked build stops; compares the rest (tarvel's run on
the simulator against fpc's plain build).  Every disagreeing program is kept
in DIR/findings/ with both outputs and a reduced version.  Exit status 0
when all compared programs agree.
"""

import argparse
import collections
import concurrent.futures
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from pprog import generate, plain_text  # noqa: E402
from runner import Tools, judge, program_input, DISAGREE  # noqa: E402
from reducer import reduce_program, signature  # noqa: E402
import pfeat  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))


def one(tools, seed, scratch, features):
    src = generate(seed, features=features, cpu=tools.cpu)
    work = tempfile.mkdtemp(dir=scratch, prefix='s%d-' % seed)
    try:
        res = judge(tools, src, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return seed, src, res


def keep(findings, seed, src, res):
    d = os.path.join(findings, '%d-%s' % (seed, res['kind'].replace(' ', '-')))
    os.makedirs(d, exist_ok=True)
    write(os.path.join(d, 'prog.pas'), src)
    write(os.path.join(d, 'result.txt'), '%s: %s\n' % (res['kind'], res.get('detail')))
    write(os.path.join(d, 'fpc.out'), res.get('fpc', ''))
    write(os.path.join(d, 'tarvel.out'), res.get('tarvel', ''))
    write_input(d, src)
    return d


def write_input(d, src):
    """The standard input and the prepared files beside the program, as
    the runs got them."""
    stdin, files = program_input(src)
    if stdin:
        write(os.path.join(d, 'stdin.txt'), stdin.decode('latin-1'))
    for name, data in files.items():
        write(os.path.join(d, name), data.decode('latin-1'))


def reduce_one(tools, d, scratch, seconds):
    with open(os.path.join(d, 'prog.pas'), encoding='latin-1') as f:
        src = f.read()
    with open(os.path.join(d, 'result.txt')) as f:
        kind = f.read().split(':')[0]
    work = tempfile.mkdtemp(dir=scratch, prefix='red-')
    try:
        first = judge(tools, src, work)
        if first['kind'] != kind:
            return d, None
        small, res = reduce_program(tools, src, signature(first), work, seconds)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    res = res or first
    write(os.path.join(d, 'reduced.pas'), small)
    note = ['{ %s: %s' % (res['kind'], res.get('detail'))]
    for who in ('tarvel', 'fpc'):
        if who in res:
            note.append('  %s prints:' % who)
            note += ['    ' + l for l in res[who].replace('{', '(').replace('}', ')').splitlines()]
    stdin, files = program_input(small)
    for what, data in [('standard input', stdin)] + sorted(files.items()):
        if data:
            note.append('  %s:' % what)
            note += ['    ' + l for l in data.decode('latin-1').splitlines()]
    note.append('}')
    write(os.path.join(d, 'reduced-plain.pas'), '\n'.join(note) + '\n' + plain_text(small))
    return d, res


def pick_for_reduction(kept, most):
    """At most `most` finding folders, taken in turn from each kind of
    disagreement (and error number), so that a run with many findings of
    one fault still reduces the rarer ones; each reduction takes minutes."""
    groups = collections.OrderedDict()
    for d in sorted(kept):
        with open(os.path.join(d, 'result.txt')) as f:
            head = f.read()
        key = head.split(':')[0]
        if 'Error:' in head:
            key += ' ' + head.split('Error:')[1].split()[0]
        groups.setdefault(key, []).append(d)
    out = []
    while len(out) < most and any(groups.values()):
        for g in groups.values():
            if g and len(out) < most:
                out.append(g.pop(0))
    return out


def write(path, text):
    with open(path, 'w', encoding='utf-8', errors='replace') as f:
        f.write(text)


PROJECT_H8RUN = os.path.join(ROOT, 'tools', 'h8run', 'h8run')


def find_h8run(given):
    """The simulator: --h8run, else $H8RUN, else the project's own
    (tools/h8run/h8run from its root, wherever the command is run from);
    None when the one named does not exist."""
    named = given or os.environ.get('H8RUN') or PROJECT_H8RUN
    return os.path.abspath(named) if os.path.isfile(named) else None


def compared_count(counts):
    """The programs run both ways: those that agreed and those that did not."""
    return sum(counts[k] for k in DISAGREE) + counts['same']


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--n', type=int, default=200)
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    ap.add_argument('--out', default='build-difftest')
    ap.add_argument('--tarvel', default=os.path.join(ROOT, 'build', 'compiler', 'tarvel'))
    ap.add_argument('--h8run', help="the simulator (default: $H8RUN, else the project's tools/h8run/h8run)")
    ap.add_argument('--cpu', choices=('300H', '2000', '300L'), default='300H',
                    help='the {$CPU} line of the programs and the simulator mode')
    ap.add_argument('--features', help='only these features (comma-separated; default all: %s)'
                    % ', '.join(pfeat.FEATURES))
    ap.add_argument('--without', help='leave out these features (comma-separated)')
    ap.add_argument('--max-steps', type=int, default=1000000)
    ap.add_argument('--reduce-seconds', type=int, default=240)
    ap.add_argument('--no-reduce', action='store_true')
    ap.add_argument('--reduce-max', type=int, default=24, help='reduce at most this many findings')
    ap.add_argument('--print', type=int, metavar='SEED', help='print the program of SEED and stop')
    args = ap.parse_args(argv)
    try:
        features = pfeat.parse(args.features, args.without)
    except ValueError as e:
        ap.error(str(e))
    if args.print is not None:
        src = generate(args.print, features=features, cpu=args.cpu)
        sys.stdout.write(plain_text(src))
        stdin, files = program_input(src)
        for what, data in [('standard input', stdin)] + sorted(files.items()):
            if data:
                sys.stdout.write('{ %s:\n%s}\n' % (what, data.decode('latin-1')))
        return 0
    h8run = find_h8run(args.h8run)
    if h8run is None:
        ap.error('no simulator at %s: give --h8run PATH or set H8RUN' % (
            args.h8run or os.environ.get('H8RUN') or PROJECT_H8RUN))
    if not os.path.isfile(args.tarvel):
        ap.error('no compiler at %s: build it (cmake --build build --target tarvel) or give --tarvel PATH'
                 % args.tarvel)
    tools = Tools(os.path.abspath(args.tarvel), h8run, args.max_steps, cpu=args.cpu)
    findings = os.path.join(args.out, 'findings')
    # Absolute: each program is compiled with its own folder as the working
    # directory, where a relative path would name a folder inside itself.
    scratch = os.path.abspath(os.path.join(args.out, 'work'))
    os.makedirs(findings, exist_ok=True)
    os.makedirs(scratch, exist_ok=True)
    counts = collections.Counter()
    used = collections.Counter()
    kept = []
    with concurrent.futures.ProcessPoolExecutor(args.jobs) as pool:
        futs = [pool.submit(one, tools, s, scratch, features) for s in range(args.seed, args.seed + args.n)]
        for n, fut in enumerate(concurrent.futures.as_completed(futs), 1):
            seed, src, res = fut.result()
            counts[res['kind']] += 1
            for f in pfeat.uses(src):
                used[f, 'made'] += 1
                if res['kind'] in DISAGREE or res['kind'] == 'same':
                    used[f, 'compared'] += 1
                if res['kind'] in DISAGREE:
                    used[f, 'disagreed'] += 1
            if res['kind'] in DISAGREE or res['kind'] == 'generator':
                d = keep(findings, seed, src, res)
                print('%d: %s: %s' % (seed, res['kind'], res.get('detail')), flush=True)
                if res['kind'] in DISAGREE:
                    kept.append(d)
            if n % 100 == 0:
                # The counts so far, so that a run stopped early still tells what it saw.
                print('... %d of %d: thrown away %d, compared %d, agreed %d'
                      % (n, args.n, counts['discarded'], compared_count(counts), counts['same']), flush=True)
        if kept and not args.no_reduce:
            chosen = pick_for_reduction(kept, args.reduce_max)
            print('reducing %d of %d programs' % (len(chosen), len(kept)), flush=True)
            futs = [pool.submit(reduce_one, tools, d, scratch, args.reduce_seconds) for d in chosen]
            for fut in concurrent.futures.as_completed(futs):
                d, res = fut.result()
                print('reduced %s' % d if res else 'not reproduced: %s' % d, flush=True)
    compared = compared_count(counts)
    print('generated %d, thrown away by fpc\'s checks %d, fpc refused %d, too far to link %d, compared %d, '
          'agreed %d, disagreed %d'
          % (args.n, counts['discarded'], counts['generator'], counts['too far'], compared, counts['same'],
             compared - counts['same']))
    print('  ' + ', '.join('%s %d' % (k, counts[k]) for k in DISAGREE))
    print('programs using each feature (made, compared, disagreed):')
    for f in sorted(features):
        print('  %-9s %5d %5d %5d' % (f, used[f, 'made'], used[f, 'compared'], used[f, 'disagreed']))
    print('findings in %s' % findings)
    return 0 if compared == counts['same'] and not counts['generator'] else 1


if __name__ == '__main__':
    sys.exit(main())
