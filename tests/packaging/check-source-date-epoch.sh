#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Packages the build with SOURCE_DATE_EPOCH set to a time of no commit of ours and checks
# that every time stamp in the package is that time.
#   check-source-date-epoch.sh BUILD_DIR TIME_STAMPS_CHECKER
set -euo pipefail
build=$1 checker=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1700000000
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work.log" 2>&1 ||
    { cat "$work.log" >&2; rm -f "$work.log"; exit 1; }
grep -i 'time stamps' "$work.log" || true
rm -f "$work.log"
python3 "$checker" "$(find "$work" -maxdepth 1 -name '*.deb')" "$SOURCE_DATE_EPOCH"
