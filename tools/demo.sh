#!/bin/sh
# The main job on a shipped example: compile examples/blink.pas (a LED
# blinker for an H8/3048 board), show the ".asm" it produced (or its error
# report) and run it on the project's simulator (tools/h8run, or the one
# that H8RUN names), which needs python3 and the h8300 binutils.  The
# example is compiled in a copy under the build folder, where its ".asm"
# stays for the user to open.
set -eu
build=${1:-build}
cd "$(dirname "$0")/.."
work="$build/demo"
mkdir -p "$work"
cp examples/*.pas "$work"/
rm -f "$work/blink.asm"
# The console face, whether a display is there or not.
status=0
"$build/compiler/tarvel" --console "$work/blink.pas" || status=$?
echo "---- $work/blink.asm ----"
cat "$work/blink.asm" 2>/dev/null || echo "(no .asm file was written)"
# Exit status 1 is a compile error of the example, which the report above
# shows; the demo itself only fails when the compiler could not run.
case $status in
0) echo "---- compiled without errors; the file stays in $work/blink.asm ----" ;;
1) echo "---- the compiler reported an error ----"; exit 0 ;;
*) echo "---- the compiler did not run (status $status) ----"; exit "$status" ;;
esac
h8run=${H8RUN:-tools/h8run/h8run}
if [ ! -x "$h8run" ]; then
    echo "---- not run: no simulator at $h8run ----"
    exit 0
fi
echo "---- $work/blink.asm run on the simulated H8/300H ----"
"$h8run" --lf "$work/blink.asm" || echo "---- the simulator stopped with status $? ----"
exit 0
