#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that two folders hold the same binary packages, byte for byte (build-deb.sh makes
# them: one from a copy of the sources, one from their release archive, in folders of
# other names and at other times). When two differ, says which members and files do.
#   check-same-debs.sh FIRST_DIR SECOND_DIR
set -euo pipefail
first=$1 second=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names=$(cd "$first" && ls -- *.deb)
[ -n "$names" ] || { echo "no packages in $first" >&2; exit 1; }
status=0
for name in $names; do
    sha256sum "$first/$name" "$second/$name" || { status=1; continue; }
    cmp -s "$first/$name" "$second/$name" && continue
    status=1
    echo "$name differs:" >&2
    for side in first second; do
        mkdir "$work/$side"
        (cd "$work/$side" && ar x "${!side}/$name")
    done
    for member in "$work"/first/*; do
        part=${member##*/}
        cmp -s "$member" "$work/second/$part" && continue
        echo "member $part differs" >&2
        case $part in
            *.tar*)
                diff <(tar -tvf "$member") <(tar -tvf "$work/second/$part") >&2 || true
                for side in first second; do
                    mkdir "$work/$side.d" && tar -xf "$work/$side/$part" -C "$work/$side.d"
                done
                diff -r "$work/first.d" "$work/second.d" >&2 || true
                ;;
        esac
    done
    rm -rf "${work:?}"/*
done
[ "$status" -eq 0 ] && echo "The builds give the same packages: $names" | tr '\n' ' ' && echo
exit "$status"
