#!/bin/sh
# The main job on a shipped example: compile examples/hello.pas and show the
# ".asm" it produced (or its error report).
set -eu
build=${1:-build}
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/*.pas "$work"/ 2>/dev/null || true
# The console face runs when no display is set.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$build/compiler/tarvel" "$work/hello.pas" || status=$?
echo "---- hello.asm ----"
cat "$work/hello.asm" 2>/dev/null || echo "(no .asm file was written)"
# Exit status 1 is a compile error of the example, which the report above
# shows; the demo itself only fails when the compiler could not run.
case $status in
0) echo "---- compiled without errors ----" ;;
1) echo "---- the compiler reported an error ----" ;;
*) echo "---- the compiler did not run (status $status) ----"; exit "$status" ;;
esac
exit 0
