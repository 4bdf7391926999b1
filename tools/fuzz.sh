#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A longer fuzzing run: every fuzzer at once for SECONDS (default 600) each, in the
# same build as the test command's short run. What they find new accumulates in
# build/fuzz/tests/fuzz/corpus/ from run to run; an input that fails lands in
# build/fuzz/tests/fuzz/artifacts/.
#
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
build=build/fuzz
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARIN_BUILD_TESTS=ON \
    -DKELVARIN_FUZZ=ON -DKELVARIN_SANITIZE=address,undefined \
    -DKELVARIN_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build "$build" -j "$(nproc)" --target kelvarin_fuzzers >/dev/null
ctest --test-dir "$build" -L fuzz --output-on-failure -j "$(nproc)"
