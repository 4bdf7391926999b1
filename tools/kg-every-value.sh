#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Kg checked against the MPFR reference for all 2^32 single-precision patterns, on every
# core of this machine, in the Release build. Prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVARIN_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target kelvarin_kg_every_value >/dev/null
exec "$build/tools/kelvarin_kg_every_value"
