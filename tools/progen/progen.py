#!/usr/bin/env python3
"""progen: random programs compiled by tarvel and by fpc -Mtp, compared.

    progen.py [--n N] [--seed S] [--jobs J] [--out DIR] [--tarvel PATH]
              [--h8run PATH] [--reduce-seconds T] [--print SEED]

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
from runner import Tools, judge, DISAGREE  # noqa: E402
from reducer import reduce_program, signature  # noqa: E402


def one(tools, seed, scratch):
    src = generate(seed)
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
    return d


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


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--n', type=int, default=200)
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    ap.add_argument('--out', default='build-difftest')
    ap.add_argument('--tarvel', default=os.path.join('build', 'compiler', 'tarvel'))
    ap.add_argument('--h8run', default=os.environ.get('H8RUN', os.path.join('..', 'shared', 'tools', 'h8run', 'h8run')))
    ap.add_argument('--max-steps', type=int, default=1000000)
    ap.add_argument('--reduce-seconds', type=int, default=240)
    ap.add_argument('--no-reduce', action='store_true')
    ap.add_argument('--reduce-max', type=int, default=24, help='reduce at most this many findings')
    ap.add_argument('--print', type=int, metavar='SEED', help='print the program of SEED and stop')
    args = ap.parse_args(argv)
    if args.print is not None:
        sys.stdout.write(plain_text(generate(args.print)))
        return 0
    tools = Tools(os.path.abspath(args.tarvel), os.path.abspath(args.h8run), args.max_steps)
    findings = os.path.join(args.out, 'findings')
    # Absolute: each program is compiled with its own folder as the working
    # directory, where a relative path would name a folder inside itself.
    scratch = os.path.abspath(os.path.join(args.out, 'work'))
    os.makedirs(findings, exist_ok=True)
    os.makedirs(scratch, exist_ok=True)
    counts = collections.Counter()
    kept = []
    with concurrent.futures.ProcessPoolExecutor(args.jobs) as pool:
        futs = [pool.submit(one, tools, s, scratch) for s in range(args.seed, args.seed + args.n)]
        for n, fut in enumerate(concurrent.futures.as_completed(futs), 1):
            seed, src, res = fut.result()
            counts[res['kind']] += 1
            if res['kind'] in DISAGREE or res['kind'] == 'generator':
                d = keep(findings, seed, src, res)
                print('%d: %s: %s' % (seed, res['kind'], res.get('detail')), flush=True)
                if res['kind'] in DISAGREE:
                    kept.append(d)
            if n % 100 == 0:
                print('... %d of %d' % (n, args.n), flush=True)
        if kept and not args.no_reduce:
            chosen = pick_for_reduction(kept, args.reduce_max)
            print('reducing %d of %d programs' % (len(chosen), len(kept)), flush=True)
            futs = [pool.submit(reduce_one, tools, d, scratch, args.reduce_seconds) for d in chosen]
            for fut in concurrent.futures.as_completed(futs):
                d, res = fut.result()
                print('reduced %s' % d if res else 'not reproduced: %s' % d, flush=True)
    compared = sum(counts[k] for k in DISAGREE) + counts['same']
    print('generated %d, thrown away by fpc\'s checks %d, fpc refused %d, compared %d, agreed %d, disagreed %d'
          % (args.n, counts['discarded'], counts['generator'], compared, counts['same'],
             compared - counts['same']))
    print('  ' + ', '.join('%s %d' % (k, counts[k]) for k in DISAGREE))
    print('findings in %s' % findings)
    return 0 if compared == counts['same'] and not counts['generator'] else 1


if __name__ == '__main__':
    sys.exit(main())
