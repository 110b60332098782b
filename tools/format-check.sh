#!/bin/sh
# Checks the C++ lines changed since BASE (default: where HEAD left main)
# against .clang-format
# and prints what clang-format would make of them; the lines not changed are
# left as they are.  Fails when a changed line is not in the style.
# usage: tools/format-check.sh [BASE]
set -eu
cd "$(dirname "$0")/.."
base=${1:-$(git merge-base HEAD main)}
if ! command -v git-clang-format >/dev/null 2>&1 && ! command -v clang-format >/dev/null 2>&1; then
    echo "format-check: clang-format is not installed (tools/install-deps.sh installs it)" >&2
    exit 2
fi
out=$(git clang-format --quiet --diff --extensions cpp,h "$base" -- 2>&1) || true
case "$out" in
    ""|"no modified files to format"|*"did not modify any files"*)
        echo "format-check: the lines changed since $base are in the style"; exit 0 ;;
esac
printf '%s\n' "$out"
echo "format-check: lines changed since $base are not in the style of .clang-format (the diff above)" >&2
exit 1
