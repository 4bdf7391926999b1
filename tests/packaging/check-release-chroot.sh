#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what tools/release-chroot.sh asks of debootstrap for a few machines' apt sources:
# the Debian archive that apt's own configuration names (in either of its formats, never
# its security archive), the release's own debootstrap script or, for a release newer than
# debootstrap, the development release's; and where apt names no Debian archive, a clear
# stop before anything is made. apt's configuration (APT_CONFIG) points at the case's
# sources, debootstrap's scripts (DEBOOTSTRAP_DIR) at a folder of the check's own, and
# debootstrap and id are stand-ins ahead of them on PATH: debootstrap logs what it is
# asked and fails, so that nothing is made.
#   check-release-chroot.sh SCRIPT
set -euo pipefail
script=$(realpath "$1")
# The script makes its clone from the git checkout it is in; a copy of the files is none.
git -C "$(dirname "$script")" rev-parse --show-toplevel >/dev/null 2>&1 || {
    echo "skipped: ${script%/*} is not in a git checkout"
    exit 77
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/debootstrap/scripts"
touch "$work/debootstrap/scripts/sid" "$work/debootstrap/scripts/bookworm"
cat >"$work/bin/debootstrap" <<'STANDIN'
#!/bin/sh
echo "debootstrap $*" | sed 's|/var/tmp/kelvarin-[^ ]*|ROOT|' >>"$CALLS"
echo "the stand-in makes nothing"
exit 1
STANDIN
printf '#!/bin/sh\necho 0\n' >"$work/bin/id" # release-chroot.sh asks for root
chmod +x "$work/bin/"*

failures=0
# check NAME RELEASE SOURCES_LIST SOURCES_FILE STATUS EXPECTED_CALL EXPECTED_ERROR
# (the one-line sources.list and a deb822 sources.list.d/debian.sources, each empty for
# none; the call to debootstrap, empty for none; a text the output holds)
check() {
    local name=$1 release=$2 status=0 output calls etc="$work/etc/apt"
    rm -rf "$work/etc" && mkdir -p "$etc/sources.list.d" "$etc/apt.conf.d"
    [ -n "$3" ] && printf '%s\n' "$3" >"$etc/sources.list"
    [ -n "$4" ] && printf '%s\n' "$4" >"$etc/sources.list.d/debian.sources"
    echo "Dir::Etc \"$etc\";" >"$work/apt.conf"
    : >"$work/calls"
    output=$(PATH="$work/bin:$PATH" APT_CONFIG="$work/apt.conf" CALLS="$work/calls" \
        DEBOOTSTRAP_DIR="$work/debootstrap" bash "$script" "$release" 2>&1) || status=$?
    calls=$(cat "$work/calls")
    if [ "$status" -ne "$5" ] || [ "$calls" != "$6" ] || ! grep -qF -- "$7" <<<"$output"; then
        echo "FAILED: $name: status $status (expected $5)"
        echo "  asked of debootstrap: ${calls:-nothing}"
        echo "  expected: ${6:-nothing}"
        echo "  output: $output"
        echo "  expected in the output: $7"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

scripts=$work/debootstrap/scripts
deb822='Types: deb
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main

Types: deb
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main'
check "deb822 sources: their archive, not the security one" bookworm "" "$deb822" 75 \
    "debootstrap --variant=minbase bookworm ROOT http://mirror.example/debian $scripts/bookworm" \
    "bookworm could not be made from http://mirror.example/debian"
check "one-line sources, with options: their archive" bookworm \
    "deb [arch=amd64] http://other.example/debian bookworm main" "" 75 \
    "debootstrap --variant=minbase bookworm ROOT http://other.example/debian $scripts/bookworm" \
    "could not be made"
check "a release newer than debootstrap: made by the development release's script" forky \
    "" "$deb822" 75 \
    "debootstrap --variant=minbase forky ROOT http://mirror.example/debian $scripts/sid" \
    "could not be made"
check "no Debian archive in apt's sources: a clear stop, nothing made" bookworm \
    "deb http://packages.example/other bookworm main" "" 2 "" \
    "apt's sources here name no Debian archive to make bookworm from"
check "no sources at all: the same stop" bookworm "" "" 2 "" "name no Debian archive"
[ "$failures" -eq 0 ]
