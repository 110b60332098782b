#!/bin/sh
# The layer check on small trees: an include up the layers fails unless the
# allow-list names the file for it; includes down the layers pass.
set -u
python=$1
script=$2
fail() { echo "FAIL: $*"; exit 1; }
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/frame" "$tree/optimizer" "$tree/expressions" "$tree/passes" "$tree/blocks"
echo '#pragma once' > "$tree/frame/buffer.h"
echo '#pragma once' > "$tree/blocks/block.h"
echo '#pragma once' > "$tree/passes/boolpass.h"
printf '#include "buffer.h"\n#include "boolpass.h"\n' > "$tree/blocks/statement.cpp"
printf '#include "block.h"\n#include <string>\n' > "$tree/frame/driver.cpp"
out=$("$python" "$script" "$tree" 2>&1) || fail "downward and allowed includes refused: $out"
printf '#include "block.h"\n' > "$tree/frame/scanner.cpp"
out=$("$python" "$script" "$tree" 2>&1) && fail "frame/scanner.cpp -> blocks passed: $out"
printf '%s\n' "$out" | grep -q "frame/scanner.cpp includes block.h of blocks" || fail "edge not named: $out"
printf '%s\n' "$out" | grep -q "frame/driver.cpp" && fail "the allowed include was named too: $out"
rm "$tree/frame/scanner.cpp"
printf '#include "boolpass.h"\n' > "$tree/optimizer/window.cpp"
"$python" "$script" "$tree" >/dev/null 2>&1 && fail "optimizer -> passes passed"
rm "$tree/optimizer/window.cpp"
echo '#pragma once' > "$tree/expressions/buffer.h"
"$python" "$script" "$tree" >/dev/null 2>&1 && fail "a header name in two folders passed"
echo "layers: 4 passed, 0 failed"
