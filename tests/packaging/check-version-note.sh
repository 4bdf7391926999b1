#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the program carries its version record as a package-metadata ELF note.
# Given a directory, checks the program inside the .deb there, as installed (stripped).
#   check-version-note.sh PROGRAM|PACKAGE_DIR EXPECTED_JSON
set -euo pipefail
program=$1 expected=$2
if [ -d "$program" ]; then
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"' EXIT
    dpkg-deb -x "$(find "$program" -maxdepth 1 -name 'kelvarin_*.deb')" "$unpacked"
    program=$(find "$unpacked/usr/bin" -type f)
fi
notes=$(readelf -n --wide "$program")
echo "$notes" | grep -A2 -F "Displaying notes found in: .note.package"
if ! echo "$notes" | grep -qF "FDO_PACKAGING_METADATA"; then
    echo "$program has no package-metadata note" >&2
    exit 1
fi
metadata=$(echo "$notes" | sed -n 's/.*Packaging Metadata: //p')
if [ "$metadata" != "$expected" ]; then
    echo "the note of $program does not hold: $expected" >&2
    exit 1
fi
