#!/bin/sh
# Builds the compiler's fuzzing target with clang and the sanitizers in its
# own build folder, makes the seed corpus and fuzzes for the given seconds.
# Findings (crash-*, timeout-*, leak-*, oom-*) land in BUILD/findings/.
# usage: [CMAKE_ARGS=...] fuzz/run.sh [SECONDS] [BUILD_DIR]
set -eu
seconds=${1:-60}
build=${2:-build-fuzz}
here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")

# clang and its fuzzer run-time are not among the build's own packages; a
# machine may have clang without the run-time that -fsanitize=fuzzer links.
has_fuzzer_runtime() {
    dpkg -s libclang-rt-dev >/dev/null 2>&1 || dpkg -s libclang-rt-14-dev >/dev/null 2>&1
}
if ! command -v clang++ >/dev/null 2>&1 || ! has_fuzzer_runtime; then
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends clang libclang-rt-dev ||
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends clang libclang-rt-14-dev
fi

# The fuzz build runs no program on the simulator: its tests are built
# without the execution tests.  CMAKE_ARGS adds options (a compiler
# launcher, for instance).
# shellcheck disable=SC2086
cmake -S "$project" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DH8_FUZZ=ON -DTARVEL_NO_SIMULATOR=ON ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --target tarvel_fuzz tarvel_deep_input_tests
# Deep nesting must end in error 98 with the sanitizers' stack frames too.
"$build/fuzz/tarvel_deep_input_tests" --gtest_brief=1

python3 "$here/make_corpus.py" "$project" "$build/seeds"
mkdir -p "$build/corpus" "$build/findings"
# A compile of a small input that takes over 5 s counts as a hang.
"$build/fuzz/tarvel_fuzz" -dict="$here/tarvel.dict" -max_total_time="$seconds" -timeout=5 \
    -max_len=8192 -artifact_prefix="$build/findings/" "$build/corpus" "$build/seeds" \
    "$project/tests/fuzz/regressions"
