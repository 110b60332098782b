#!/bin/sh
# tarvel FILE without a display (or with --console): the end message or the
# error report (file, line and column, the line and a caret) is printed, and
# the exit status tells which.
set -u
tarvel=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" SOURCE_DATE_EPOCH=1409011200
unset DISPLAY WAYLAND_DISPLAY
fail() { echo "FAIL: $*"; exit 1; }

printf 'PROGRAM P;\r\nBEGIN\r\nEND.\r\n' > "$work/good.pas"
out=$("$tarvel" "$work/good.pas") || fail "a good program exits with $?"
printf '%s\n' "$out" | grep -Eqx 'Pelmar: コンパイル終了  [0-9]+:[0-9]{2}:[0-9]{2}' || fail "end message: $out"
[ -f "$work/good.asm" ] || fail "no good.asm"

printf 'BEGIN END.\r\n' > "$work/bad.pas"
err=$("$tarvel" "$work/bad.pas" 2>&1 >/dev/null)
status=$?
[ $status -eq 1 ] || fail "a compile error exits with $status"
expected="$work/bad.pas:1:1: Error:77  PROGRAM が必要です !
BEGIN END.
^"
[ "$err" = "$expected" ] || fail "error report: $err"

"$tarvel" "$work/missing.pas" 2>/dev/null
[ $? -eq 1 ] || fail "a missing file must exit with 1"

# On a desktop, --console keeps a make rule on the console: same report,
# same status, no window to close.
err=$(DISPLAY=:h8-none QT_QPA_PLATFORM=offscreen "$tarvel" --console "$work/bad.pas" 2>&1 >/dev/null)
status=$?
[ $status -eq 1 ] || fail "--console with a display: a compile error exits with $status"
[ "$err" = "$expected" ] || fail "--console error report: $err"
echo "console face: 4 passed, 0 failed"
