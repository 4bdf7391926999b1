#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the built program holds none of the given folders' paths (in debug
# information, file names or anywhere else), so that a build in other folders gives the
# same program.
#   check-no-build-paths.sh PROGRAM FOLDER...
set -euo pipefail
program=$1
shift
patterns=()
for folder in "$@"; do patterns+=(-e "$folder"); done
found=$(grep -a -o -F "${patterns[@]}" "$program" | LC_ALL=C sort | uniq -c || true)
if [ -n "$found" ]; then
    echo "$program holds the paths of its build (count, path):" >&2
    echo "$found" >&2
    exit 1
fi
echo "$program holds none of: $*"
