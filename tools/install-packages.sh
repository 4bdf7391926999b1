#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages named in the given lists (one a line, # comments) that are
# not installed yet, with sudo when not run as root. A name may be followed by the
# releases it is for, by codename ("mutter-dev-bin forky"): it is installed on those
# alone (VERSION_CODENAME in /etc/os-release; Debian's unstable gives its testing's).
#
#   tools/install-packages.sh LIST...
#
# Exits with status 75 where the packages could not be installed (the archive lacks a
# name, or apt fails), so that a caller can tell the archive's failure from its own.
set -euo pipefail
installation_failed=75

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

os_release=${OS_RELEASE_FILE:-/etc/os-release}  # another file only for the installer's test
codename=$(. "$os_release" 2>/dev/null && echo "${VERSION_CODENAME:-}")
missing=()
for package in $(awk -v release="$codename" '
        /^[[:space:]]*(#|$)/ { next }
        NF == 1 { print $1; next }
        { for (i = 2; i <= NF; i++) if ($i == release) { print $1; next } }' "$@" | sort -u); do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq || {
        echo "$0: package installation failed: apt could not read the archive" >&2
        exit "$installation_failed"
    }
    # Every name must be one this release's archive has, or nothing is installed: on a
    # release the lists were not written for, say which names it lacks.
    available=$(apt-cache policy "${missing[@]}" 2>/dev/null |
        awk '/^[^ ]/ { name = $1; sub(/:$/, "", name) } $1 == "Candidate:" && $2 != "(none)" { print name }')
    unknown=()
    for package in "${missing[@]}"; do
        grep -qxF "$package" <<<"$available" || unknown+=("$package")
    done
    if [ ${#unknown[@]} -gt 0 ]; then
        release=$(. "$os_release" 2>/dev/null && echo "${PRETTY_NAME:-$ID}")
        echo "$0: ${release:-this system} has no package named: ${unknown[*]}" >&2
        echo "$0: package installation failed: nothing was installed; Debian 12, 13 and 14" \
            "are the releases supported" >&2
        exit "$installation_failed"
    fi
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null || {
        echo "$0: package installation failed: apt could not install ${missing[*]}" >&2
        exit "$installation_failed"
    }
    # Where fontconfig is installed in the same run as a font package whose own script
    # then writes into its font folder, the system font cache misses that change: on a
    # fresh Debian, fontconfig's setup builds the cache, and fonts-urw-base35's then writes
    # fonts.dir and fonts.alias into /usr/share/fonts/X11/Type1 (the trigger that would
    # rebuild it was spent on that setup). Every program that uses fontconfig then caches
    # the folder anew, under ~/.cache/fontconfig for a user who cannot write the system's.
    # Bringing the system cache up to date, as the trigger does, leaves none of them to.
    if command -v fc-cache >/dev/null; then
        as_root fc-cache -s
    fi
fi
