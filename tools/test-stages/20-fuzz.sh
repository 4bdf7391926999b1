#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A short run of every fuzzer (KELVARIN_FUZZ_SECONDS each, a minute in all), built with
# clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer. A crash, a sanitizer
# finding or a disagreement with a fuzzer's reference fails the stage; the input that did
# it is left in build/fuzz/tests/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build/fuzz
jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARIN_BUILD_TESTS=ON \
    -DKELVARIN_FUZZ=ON -DKELVARIN_SANITIZE=address,undefined -DKELVARIN_FUZZ_SECONDS=12 >/dev/null
cmake --build "$build" -j "$jobs" --target kelvarin_fuzzers >/dev/null
if ! ctest --test-dir "$build" -L fuzz --output-on-failure -j "$jobs" >"$build/ctest.log" 2>&1; then
    cat "$build/ctest.log"
    exit 1
fi
grep -E 'tests passed|Total Test time' "$build/ctest.log"
