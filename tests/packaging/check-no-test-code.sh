#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the program carries none of the tests' stand-ins: no symbol of the
# namespace rt::testing and none named after a class of tests/support/testing.h, in the built
# program and in the program as installed. The stand-ins belong to the tests' library.
#   check-no-test-code.sh SOURCE_DIR BUILD_DIR PROGRAM
set -euo pipefail
source=$1 build=$2 program=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
installed="$stage/usr/bin/$(basename "$program")"
# Classes defined there (a forward declaration of a program's class does not count).
stand_ins=$(sed -n 's/^\(class\|struct\) \([A-Za-z_][A-Za-z0-9_]*\)[^;]*{.*/\2/p' \
    "$source/tests/support/testing.h" | paste -sd'|')
if [ -z "$stand_ins" ]; then
    echo "found no stand-in classes in $source/tests/support/testing.h" >&2
    exit 1
fi
pattern="rt::testing::|\\b($stand_ins)\\b"

status=0
for binary in "$program" "$installed"; do
    symbols=$(nm -C "$binary")
    if ! grep -q 'rt::startUp' <<<"$symbols"; then
        echo "$binary has no symbols of the program to look at" >&2
        exit 1
    fi
    if found=$(grep -E "$pattern" <<<"$symbols"); then
        echo "$binary holds test stand-ins:" >&2
        head -20 <<<"$found" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "No test stand-in ($stand_ins, rt::testing) in the built or installed program."
exit "$status"
