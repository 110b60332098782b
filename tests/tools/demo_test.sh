#!/bin/sh
# make demo's script: it compiles the example on the console, shows the
# ".asm" and says where it is kept, and the file is still there afterwards.
set -u
script=$1
build=$2
fail() { echo "FAIL: $*"; exit 1; }
export XDG_CONFIG_HOME="$build/demo-config"
# With a display set too: the demo must not open a window.
out=$(DISPLAY=:h8-none QT_QPA_PLATFORM=offscreen H8RUN=/nonexistent sh "$script" "$build" 2>&1) || fail "status $?: $out"
printf '%s\n' "$out" | grep -q "the file stays in $build/demo/blink.asm" || fail "no place named: $out"
[ -f "$build/demo/blink.asm" ] || fail "blink.asm was not kept"
grep -q "; (pas lines) 41" "$build/demo/blink.asm" || fail "blink.asm is not the compiled example"
echo "demo: 1 passed, 0 failed"
