#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the binary package in PACKAGE_DIR holds exactly the files that an install of
# the build puts in place (the expected list), and that its debug symbols are in the
# separate -dbgsym package, not in the program.
#   check-deb-files.sh PACKAGE_DIR EXPECTED_LIST
set -euo pipefail
folder=$1 expected=$2
package=$(find "$folder" -maxdepth 1 -name 'kelvarin_*.deb')
actual=$(dpkg-deb --fsys-tarfile "$package" | tar -tvf - | grep -v '^d' |
    sed 's|.* \./||; s| -> .*||' | LC_ALL=C sort)
if ! diff -u <(LC_ALL=C sort "$expected") <(echo "$actual"); then
    echo "${package##*/} holds other files than $expected (- expected, + in the package)." >&2
    exit 1
fi
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
if readelf -S --wide "$unpacked/usr/bin/kelvarin" | grep -q '\.debug_info'; then
    echo "the packaged program carries its debug information" >&2
    exit 1
fi
dbgsym=$(find "$folder" -maxdepth 1 -name 'kelvarin-dbgsym_*.deb')
dpkg-deb --contents "$dbgsym" | grep -E '/usr/lib/debug/\.build-id/.*\.debug$' ||
    { echo "no debug symbols in ${dbgsym##*/}" >&2; exit 1; }
echo "${package##*/} holds the $(echo "$actual" | wc -l) installed files; its debug symbols are in ${dbgsym##*/}"
