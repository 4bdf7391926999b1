#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole test suite once more, built with AddressSanitizer (with its leak checker) and
# UndefinedBehaviorSanitizer. Any finding stops the program that made it, so its test fails
# and so does this stage.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build/asan
jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARIN_BUILD_TESTS=ON \
    -DKELVARIN_SANITIZE=address,undefined >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
# Only the summary when all is well; everything when not.
if ! ctest --test-dir "$build" --output-on-failure -j "$jobs" >"$build/ctest.log" 2>&1; then
    cat "$build/ctest.log"
    exit 1
fi
grep -E 'tests passed|Total Test time' "$build/ctest.log"
