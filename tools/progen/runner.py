"""Compiling and running one program under both compilers.

A result is one of:
  discarded      fpc's checked build stopped (run-time error, time-out)
  too far        tarvel's program does not link: a call or branch reaches
                 more than 32 KiB (the short forms' limit, in the README)
  generator      fpc refused the program: the generator wrote bad Pascal
  same           tarvel's program on the simulator printed what fpc's printed
  differs, tarvel error, internal error, h8run fault, step limit
                 a disagreement
"""

import io
import os
import re
import subprocess
import sys

from pprog import checked_text

HERE = os.path.dirname(os.path.abspath(__file__))
DISAGREE = ('differs', 'tarvel error', 'internal error', 'h8run fault', 'step limit')


class Tools:
    def __init__(self, tarvel, h8run, max_steps=2000000, inline=True, cpu='300H'):
        self.tarvel = tarvel
        self.h8run = h8run
        self.max_steps = max_steps
        self.inline = inline
        self.cpu = cpu


# The linker's words for a short-form displacement that cannot reach.
TOO_FAR = re.compile(r'linker failed: .*relocation truncated to fit: DISP(8|16)')
INPUT = re.compile(r'\{@=(stdin|file (\w+\.txt)):([^}]*)\}')


def program_input(src_text):
    """(standard input, {file name: contents}) that a program carries in
    its input markers: `{@=stdin:LINE|LINE}` and `{@=file NAME:LINE|LINE}`;
    every line ends in LF."""
    stdin, files = b'', {}
    for m in INPUT.finditer(src_text):
        data = ''.join(l + '\n' for l in m.group(3).split('|'))
        data = data.encode('latin-1')
        if m.group(1) == 'stdin':
            stdin += data
        else:
            files[m.group(2)] = data
    return stdin, files


def files_folder(work, name, files):
    """A fresh folder holding the program's prepared files, where it also
    writes its own: each run gets its own, so no run reads another's."""
    d = os.path.join(work, name)
    if os.path.isdir(d):
        for f in os.listdir(d):
            os.remove(os.path.join(d, f))
    os.makedirs(d, exist_ok=True)
    for f, data in files.items():
        with open(os.path.join(d, f), 'wb') as out:
            out.write(data)
    return d


def fpc_build(src_text, work, name, checks):
    src = os.path.join(work, name + '.pas')
    with open(src, 'w', encoding='latin-1') as f:
        f.write(src_text)
    exe = os.path.join(work, name)
    if os.path.exists(exe):
        os.remove(exe)
    args = ['fpc', '-Mtp', '-v0', '-FE' + work, '-o' + exe, src]
    if checks:
        args[2:2] = ['-Cr', '-Co']
    r = subprocess.run(args, capture_output=True, timeout=120)
    if r.returncode or not os.path.exists(exe):
        out = (r.stdout + r.stderr).decode('latin-1').strip().splitlines()
        errs = [l for l in out if 'Error' in l or 'Fatal' in l]
        return None, (errs or out or ['fpc failed'])[0]
    return exe, None


def run_exe(exe, timeout=10, stdin=b'', cwd=None):
    try:
        p = subprocess.run([exe], input=stdin, capture_output=True, timeout=timeout, cwd=cwd)
    except subprocess.TimeoutExpired:
        return None, 'time-out'
    if p.returncode == 0:
        return p.stdout, None
    # The failing check names itself on stderr; fpc's own checks do not.
    why = (p.stderr.decode('latin-1').strip().splitlines() or [''])[0]
    return p.stdout, ('exit %d %s' % (p.returncode, why)).strip()


def run_tarvel(tools, src_text, work):
    """(asm path, None) or (None, the error line)."""
    src = os.path.join(work, 'prog.pas')
    with open(src, 'w', encoding='latin-1') as f:
        f.write(src_text)
    asm = os.path.join(work, 'prog.asm')
    if os.path.exists(asm):
        os.remove(asm)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, 'cfg'), SOURCE_DATE_EPOCH='1408986187')
    env.pop('DISPLAY', None)
    env.pop('WAYLAND_DISPLAY', None)
    try:
        r = subprocess.run([tools.tarvel, src], cwd=work, env=env, capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        return None, 'tarvel time-out'
    error = None
    if os.path.exists(asm):
        with open(asm, 'rb') as f:
            for line in f.read().decode('cp932', 'replace').splitlines():
                if line.startswith('Error:'):
                    error = line.strip()
                    break
    if r.returncode or error or not os.path.exists(asm):
        return None, error or 'exit %d' % r.returncode
    return asm, None


def error_number(msg):
    m = re.match(r'Error:\s*(\d+)', msg or '')
    return int(m.group(1)) if m else None


def fpc_reference(src_text, work, res, timeout=10):
    """fpc's checked build's output of src_text into res['fpc']; False
    (with res's kind set) when the program is thrown away or refused."""
    try:
        text = checked_text(src_text)
    except ValueError as e:
        # A reducer's candidate that cut a LENGTH( from its ")".
        res.update(kind='generator', detail='checked text: %s' % e)
        return False
    exe, err = fpc_build(text, work, 'chk', True)
    if err and 'range check error' in err:
        res.update(kind='discarded', detail='fpc checks at compile time: ' + err)
        return False
    if err:
        res.update(kind='generator', detail='fpc (checked): ' + err)
        return False
    stdin, files = program_input(src_text)
    chk_out, why = run_exe(exe, timeout, stdin, files_folder(work, 'files-chk', files))
    if why:
        res.update(kind='discarded', detail='fpc checks: ' + why)
        return False
    res['fpc'] = chk_out.decode('latin-1')
    return True


def fpc_plain(src_text, work, res, timeout=10):
    """The plain build's output replaces the checked build's in res['fpc']
    (the check functions pass REAL values through another precision, so
    the last digit may differ); False when it differs from the checked
    one, the program then thrown away."""
    exe, err = fpc_build(src_text, work, 'ref', False)
    if err:
        res.update(kind='generator', detail='fpc: ' + err)
        return False
    stdin, files = program_input(src_text)
    ref, why = run_exe(exe, timeout, stdin, files_folder(work, 'files-ref', files))
    if why or ref.decode('latin-1') != res['fpc']:
        res.update(kind='discarded', detail='fpc plain build: ' + (why or 'output not that of the checked build'))
        return False
    return True


def tarvel_compile(tools, src_text, work, res):
    """The .asm path, or None with res's kind set to the compile error."""
    asm, err = run_tarvel(tools, src_text, work)
    if err:
        n = error_number(err)
        res.update(kind='internal error' if n and n >= 900 else 'tarvel error', detail=err, error=n)
        return None
    return asm


def h8run_inline(tools, asm, stdin, folder):
    """(exit status, output, last stderr line) from h8run's modules loaded
    into this process (no interpreter start per program), or None when
    they cannot be loaded."""
    global _h8
    if _h8 is None:
        try:
            sys.path.insert(0, os.path.dirname(os.path.realpath(tools.h8run)))
            import h8asm
            from h8machine import Machine
            _h8 = (h8asm, Machine)
        except Exception:
            _h8 = False
    if not _h8:
        return None
    h8asm, Machine = _h8
    out, err = io.BytesIO(), io.StringIO()
    try:
        prog = h8asm.load(asm, cpu=tools.cpu)
    except (h8asm.LoadError, OSError) as e:
        return 4, b'', 'cannot load: %s' % e
    try:
        m = Machine(prog, out=out, inp=io.BytesIO(stdin), newline=b'\n', files=folder, err=err)
        result = m.run(tools.max_steps)
    except Exception as e:  # a fault of the simulator itself
        return 4, out.getvalue(), 'h8run: %s: %s' % (type(e).__name__, e)
    if result == 'limit':
        return 3, out.getvalue(), 'h8run: step limit of %d instructions reached at %s' % (tools.max_steps, m.where(m.cpu.pc))
    if result != 'halt':
        return 4, out.getvalue(), 'h8run: fault at %s: %s' % (m.where(m.cpu.pc), result[1])
    return 0, out.getvalue(), ''


_h8 = None


def simulate(tools, asm, res, src_text, timeout=600):
    """Runs the .asm and compares its output with res['fpc']."""
    stdin, files = program_input(src_text)
    folder = files_folder(os.path.dirname(asm), 'files-h8', files)
    got = h8run_inline(tools, asm, stdin, folder) if tools.inline else None
    if got is None:
        try:
            r = subprocess.run([tools.h8run, '--lf', '--cpu', tools.cpu, '--files', folder,
                                '--max-steps', str(tools.max_steps), asm],
                               input=stdin, capture_output=True, timeout=timeout)
            got = r.returncode, r.stdout, (r.stderr.decode('latin-1').strip().splitlines() or [''])[-1]
        except subprocess.TimeoutExpired:
            got = 3, b'', 'h8run time-out'
    rc, out, tail = got
    res['tarvel'] = out.replace(b'\r\n', b'\n').decode('latin-1')
    if rc == 3:
        res.update(kind='step limit', detail=tail)
    elif rc != 0 and TOO_FAR.search(tail):
        res.update(kind='too far', detail=tail)
    elif rc != 0:
        res.update(kind='h8run fault', detail=tail)
    elif res['tarvel'] != res['fpc']:
        res.update(kind='differs', detail=first_difference(res['tarvel'], res['fpc']),
                   site=difference_site(res['tarvel'], res['fpc']))
    else:
        res['kind'] = 'same'
    return res


def judge(tools, src_text, work):
    """Compiles and runs src_text both ways; a dict with 'kind' and details.
    The checked build's output is the reference; only a disagreement
    builds the plain one, which then has the last word."""
    os.makedirs(work, exist_ok=True)
    res = {'kind': None}
    if not fpc_reference(src_text, work, res):
        return res
    asm = tarvel_compile(tools, src_text, work, res)
    if asm is not None:
        simulate(tools, asm, res, src_text)
        if res['kind'] == 'same':
            return res
    kind = dict(res)
    if not fpc_plain(src_text, work, res):
        return res
    res.update(kind)
    return res


def judge_quick(tools, src_text, work, kind):
    """judge for the reducer, which looks for one kind of disagreement: a
    compile error is looked for before fpc builds anything, the checked
    build's output is the reference, and the runs have shorter limits."""
    os.makedirs(work, exist_ok=True)
    res = {'kind': None}
    if kind in ('tarvel error', 'internal error'):
        if tarvel_compile(tools, src_text, work, res) is not None:
            res['kind'] = 'compiles'
            return res
        err = dict(res)
        if not fpc_reference(src_text, work, res, timeout=3):
            return res
        res.update(err)
        return res
    if not fpc_reference(src_text, work, res, timeout=3):
        return res
    asm = tarvel_compile(tools, src_text, work, res)
    if asm is None:
        return res
    return simulate(tools, asm, res, src_text, timeout=60)


def difference_site(got, want):
    """The label that starts the first line that differs (every WRITELN of
    a generated program starts with a label of its own), so that the
    reducer keeps to the disagreement it started with."""
    g, w = got.splitlines(), want.splitlines()
    for i in range(max(len(g), len(w))):
        a = g[i] if i < len(g) else ''
        b = w[i] if i < len(w) else ''
        if a != b:
            return (b or a).split(' ')[0][:8]
    return None


def first_difference(got, want):
    g, w = got.splitlines(), want.splitlines()
    for i in range(max(len(g), len(w))):
        a = g[i] if i < len(g) else '<none>'
        b = w[i] if i < len(w) else '<none>'
        if a != b:
            return 'line %d: tarvel %r, fpc %r' % (i + 1, a, b)
    return 'line ends'
