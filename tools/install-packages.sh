#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages named in the given lists (one a line, # comments) that are
# not installed yet, with sudo when not run as root.
#
#   tools/install-packages.sh LIST...
set -euo pipefail

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for package in $(grep -hv '^\s*\(#\|$\)' "$@" | sort -u); do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi
