"""Runs many programs through one h8run, so that a test that runs a table
of programs starts the interpreter and loads the simulator's modules once.

    h8run_server.py H8RUN

loads H8RUN (the h8run program, a Python file) as a module and answers
requests on stdin with h8run's own main().  Each request is h8run's
arguments and the program's standard input; each answer is what a separate
h8run process would have given: its exit status, its stdout and its stderr.

Framing, both ways: a decimal count and a newline, then that many items,
each a decimal byte length, a newline and the bytes.
  request: argument..., stdin
  answer:  exit status, stdout, stderr
The first answer, before any request, is "ready" or the reason why H8RUN
could not be loaded (the caller then starts h8run for every program).
"""

import importlib.machinery
import importlib.util
import io
import sys
import traceback


def read_items(stream):
    head = stream.readline()
    if not head:
        return None
    items = []
    for _ in range(int(head)):
        size = int(stream.readline())
        items.append(stream.read(size))
    return items


def write_items(stream, items):
    stream.write(b'%d\n' % len(items))
    for item in items:
        stream.write(b'%d\n' % len(item))
        stream.write(item)
    stream.flush()


def load_h8run(path):
    loader = importlib.machinery.SourceFileLoader('h8run_program', path)
    spec = importlib.util.spec_from_loader('h8run_program', loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def text_stream(raw):
    # write_through keeps h8run's text lines and the bytes the program
    # writes to .buffer in the order they were written.
    return io.TextIOWrapper(raw, encoding='utf-8', errors='backslashreplace', write_through=True)


def run_one(h8run, arguments, stdin):
    out, err = io.BytesIO(), io.BytesIO()
    saved = sys.stdin, sys.stdout, sys.stderr
    sys.argv = [h8run.__file__] + arguments     # argparse names the program after it
    streams = (io.TextIOWrapper(io.BytesIO(stdin), encoding='utf-8'), text_stream(out), text_stream(err))
    sys.stdin, sys.stdout, sys.stderr = streams
    try:
        status = h8run.main(arguments)
    except SystemExit as e:
        status = e.code if isinstance(e.code, int) else 2
    except Exception:
        # What the interpreter would print before exiting with 1.
        traceback.print_exc()
        status = 1
    finally:
        sys.stdin, sys.stdout, sys.stderr = saved
        # A wrapper closes its bytes when it goes; detached, they stay readable.
        for stream in streams:
            stream.flush()
            stream.detach()
    return status, out.getvalue(), err.getvalue()


def main():
    requests, answers = sys.stdin.buffer, sys.stdout.buffer
    try:
        h8run = load_h8run(sys.argv[1])
        if not callable(getattr(h8run, 'main', None)):
            raise ImportError('%s has no main()' % sys.argv[1])
    except Exception as e:
        write_items(answers, [('cannot load h8run: %s' % e).encode()])
        return 1
    write_items(answers, [b'ready'])
    while True:
        items = read_items(requests)
        if items is None:
            return 0
        arguments = [a.decode('utf-8', 'surrogateescape') for a in items[:-1]]
        status, out, err = run_one(h8run, arguments, items[-1])
        write_items(answers, [b'%d' % (status or 0), out, err])


if __name__ == '__main__':
    sys.exit(main())
