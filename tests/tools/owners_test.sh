#!/bin/sh
# The owner check on a small tree: the owner may name its member, another
# file may not, and a longer name that starts the same is no match.
set -u
python=$1
script=$2
fail() { echo "FAIL: $*"; exit 1; }
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/expressions" "$tree/blocks"
printf 'void f() { Work.AddrRegCache[0] = {}; }\n' > "$tree/expressions/addrcache.cpp"
printf 'void g() { Work.RegPoolSize = 1; }\n' > "$tree/blocks/other.cpp"
out=$("$python" "$script" "$tree" 2>&1) || fail "the owner's own use refused: $out"
printf 'int h() { return Work.RegPool[1].Locked; }\n' > "$tree/blocks/blockcopy.cpp"
out=$("$python" "$script" "$tree" 2>&1) && fail "blocks/blockcopy.cpp naming Work.RegPool passed: $out"
printf '%s\n' "$out" | grep -q "blocks/blockcopy.cpp:1 names Work.RegPool" || fail "use not named: $out"
printf '%s\n' "$out" | grep -q "other.cpp" && fail "a longer member name was taken for it: $out"
echo "owners: 3 passed, 0 failed"
