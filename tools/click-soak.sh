#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Clicks every button ROUNDS times (default 2000) on the offscreen window, in the Release
# build, and prints the memory figures before and after.
#
#   tools/click-soak.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVARIN_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target kelvarin_click_soak >/dev/null
exec "$build/tools/kelvarin_click_soak" "${1:-2000}"
