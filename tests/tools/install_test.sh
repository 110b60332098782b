#!/bin/sh
# `make install` puts six files under PREFIX, the programs and modules
# stripped of their debugging information and still working; `make
# uninstall` removes the files a manifest lists (CMake writes its last line
# without a line end) and the emptied module folder, and refuses without one.
# The uninstall reads a manifest of this test's own: the build folder's is
# rewritten by every install from it, as the faces tests make them too.
# usage: install_test.sh PROJECT BUILD_DIR
set -u
project=$1
build=$2
fail() { echo "FAIL: $*"; exit 1; }
# Run from `make test`, the outer make's flags and variables stay its own.
unset MAKEFLAGS MFLAGS MAKELEVEL
scratch=$(mktemp -d "${TMPDIR:-/tmp}/h8install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
stage=$scratch/stage

make -s -C "$project" install BUILD_DIR="$build" PREFIX=/opt/h8 DESTDIR="$stage" >"$scratch/log" 2>&1 ||
    fail "make install: $(cat "$scratch/log")"
got=$(cd "$stage" && find . -type f | sort | tr '\n' ' ')
want="./opt/h8/bin/talbrook ./opt/h8/bin/tarvel ./opt/h8/bin/wendlow ./opt/h8/lib/h8tools/talbrook-window.so \
./opt/h8/lib/h8tools/tarvel-window.so ./opt/h8/lib/h8tools/wendlow-window.so "
[ "$got" = "$want" ] || fail "installed: $got"
for f in $got; do
    if readelf -S "$stage/$f" | grep -q '\.debug_info'; then fail "$f keeps its debugging information"; fi
done
"$stage/opt/h8/bin/tarvel" --version >/dev/null || fail "the stripped tarvel does not run"

fake=$scratch/build
mkdir -p "$fake"
printf '%s' "$(find "$stage" -type f | sort)" >"$fake/install_manifest.txt"
make -s -C "$project" uninstall BUILD_DIR="$fake" >"$scratch/log" 2>&1 || fail "make uninstall: $(cat "$scratch/log")"
left=$(find "$stage" -type f)
[ -z "$left" ] || fail "left after uninstall: $left"
[ ! -d "$stage/opt/h8/lib/h8tools" ] || fail "the module folder is left"
[ ! -f "$fake/install_manifest.txt" ] || fail "the manifest is left"
if make -s -C "$project" uninstall BUILD_DIR="$fake" >"$scratch/log" 2>&1; then fail "uninstall without a manifest"; fi
grep -q "install_manifest.txt is missing" "$scratch/log" || fail "no reason given: $(cat "$scratch/log")"
echo "install: 1 passed, 0 failed"
