#!/bin/sh
# The main job on a shipped example: compile examples/blink.pas (a LED
# blinker for an H8/3048 board), show the ".asm" it produced (or its error
# report) and, when the simulator beside the project is there, run it.
set -eu
build=${1:-build}
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/*.pas "$work"/ 2>/dev/null || true
# The console face runs when no display is set.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$build/compiler/tarvel" "$work/blink.pas" || status=$?
echo "---- blink.asm ----"
cat "$work/blink.asm" 2>/dev/null || echo "(no .asm file was written)"
# Exit status 1 is a compile error of the example, which the report above
# shows; the demo itself only fails when the compiler could not run.
case $status in
0) echo "---- compiled without errors ----" ;;
1) echo "---- the compiler reported an error ----"; exit 0 ;;
*) echo "---- the compiler did not run (status $status) ----"; exit "$status" ;;
esac
h8run=${H8RUN:-../shared/tools/h8run/h8run}
if [ -x "$h8run" ]; then
    echo "---- blink.asm run on the simulated H8/300H ----"
    "$h8run" --lf "$work/blink.asm" || echo "---- the simulator stopped with status $? ----"
fi
exit 0
