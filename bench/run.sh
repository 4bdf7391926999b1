#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Kelvarin as users get it and the plain Qt program beside it, then measures both
# in one run on private Xvfb displays and prints the figures. Options go to the driver:
#   ./bench/run.sh [--runs N] [--counted-runs N] [--later-rounds N] [--idle-ms MS]
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-packages.sh tools/packages/build.txt bench/packages.txt

jobs=$(nproc)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKELVARIN_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$jobs" >/dev/null
cmake -S bench -B build/bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j "$jobs" >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build/bench/kelvarin-bench --out "$out" "$@" build/release/app/kelvarin build/bench/plain-qt-functions
