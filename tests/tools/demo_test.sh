#!/bin/sh
# make demo's script: it compiles the example on the console, shows the
# ".asm" and says where it is kept, and the file is still there afterwards.
# Given a simulator, the demo runs the example there and prints its six LED
# lines; without one it says that the program was not run.
# usage: demo_test.sh DEMO_SCRIPT BUILD_DIR [H8RUN]
set -u
script=$1
build=$2
h8run=${3:-/nonexistent}
fail() { echo "FAIL: $*"; exit 1; }
export XDG_CONFIG_HOME="$build/demo-config"
# With a display set too: the demo must not open a window.
out=$(DISPLAY=:h8-none QT_QPA_PLATFORM=offscreen H8RUN=$h8run sh "$script" "$build" 2>&1) || fail "status $?: $out"
printf '%s\n' "$out" | grep -q "the file stays in $build/demo/blink.asm" || fail "no place named: $out"
[ -f "$build/demo/blink.asm" ] || fail "blink.asm was not kept"
grep -q "; (pas lines) 41" "$build/demo/blink.asm" || fail "blink.asm is not the compiled example"
leds=$(printf '%s\n' "$out" | grep '^LED ' | tr '\n' ' ')
if [ -x "$h8run" ]; then
    [ "$leds" = "LED 1 LED 0 LED 1 LED 0 LED 1 LED 0 " ] || fail "not the six LED lines: $out"
else
    [ -z "$leds" ] || fail "LED lines without a simulator: $out"
    printf '%s\n' "$out" | grep -q "not run: no simulator at $h8run" || fail "the missing simulator is not named: $out"
fi
echo "demo: 1 passed, 0 failed"
