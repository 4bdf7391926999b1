#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what tools/install-packages.sh asks of apt for a few states of a machine: it
# installs only what is missing, a name meant for other releases not at all, and on a
# release whose archive lacks a listed package it names that package and the release and
# installs nothing, and where apt fails it says the installation failed, with the status
# that tells the archive's failure from others; after installing it brings the system font
# cache up to date. apt-get, apt-cache, dpkg-query, fc-cache and sudo are stand-ins ahead
# of them on PATH, which log what they are asked and answer from the case's table; the
# machine's own state is neither read nor changed.
#   check-package-installer.sh INSTALLER
set -euo pipefail
installer=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# The stand-ins read INSTALLED and AVAILABLE (names, one a line) and append to CALLS.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
eval "package=\${$#}"
grep -qxF "$package" "$INSTALLED" && printf 'install ok installed'
exit 0
EOF
cat >"$work/bin/apt-cache" <<'EOF'
#!/bin/sh
shift # policy
for package in "$@"; do
    # apt-cache says nothing of a name it does not know but a note on its error output.
    grep -qxF "$package" "$AVAILABLE" && printf '%s:\n  Installed: (none)\n  Candidate: 1.0\n' "$package"
done
exit 0
EOF
for logged in apt-get fc-cache; do
    printf '#!/bin/sh\necho "%s $*" >>"$CALLS"\n' "$logged" >"$work/bin/$logged"
done
# apt-get fails at the step APT_FAILS names (update or install), where one is named.
echo '[ "$1" = "${APT_FAILS:-}" ] && exit 100; exit 0' >>"$work/bin/apt-get"
cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
exec "$@"
EOF
chmod +x "$work/bin/"*

failures=0
# check NAME LISTED INSTALLED AVAILABLE STATUS EXPECTED_CALLS EXPECTED_ERROR
# (names separated by spaces, a listed name's releases after it joined by %; the calls to
# apt-get and fc-cache one a line; the error a text the output holds)
check() {
    local name=$1 status=0 output
    tr ' %' '\n ' <<<"$2" >"$work/list.txt"
    tr ' ' '\n' <<<"$3" >"$work/installed"
    tr ' ' '\n' <<<"$4" >"$work/available"
    : >"$work/calls"
    output=$(cd "$work" && PATH="$work/bin:$PATH" INSTALLED="$work/installed" \
        AVAILABLE="$work/available" CALLS="$work/calls" bash "$installer" list.txt 2>&1) ||
        status=$?
    local calls
    calls=$(cat "$work/calls")
    if [ "$status" -ne "$5" ] || [ "$calls" != "$6" ] ||
        { [ -n "$7" ] && ! grep -qF -- "$7" <<<"$output"; }; then
        echo "FAILED: $name: status $status (expected $5)"
        echo "  asked of apt-get and fc-cache: ${calls:-nothing}"
        echo "  expected: ${6:-nothing}"
        echo "  output: $output"
        [ -n "$7" ] && echo "  expected in the output: $7"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

# The machine's release as the installer reads it: the codename picks the names meant for it.
printf 'PRETTY_NAME="Debian GNU/Linux forky/sid"\nVERSION_CODENAME=forky\nID=debian\n' \
    >"$work/os-release"
export OS_RELEASE_FILE="$work/os-release"
release="Debian GNU/Linux forky/sid"
install='apt-get install -y -qq --no-install-recommends'
check "all installed: apt is not asked" \
    "cmake g++" "cmake g++" "cmake g++" 0 "" ""
check "some missing: those alone are installed, then the font cache renewed" \
    "cmake g++ make" "g++" "cmake g++ make" 0 \
    $'apt-get update -qq\n'"$install cmake make"$'\nfc-cache -s' ""
check "names for other releases: left out; one for this release: installed" \
    "cmake libold1%bookworm libnew1%trixie%forky libfoo1%bookworm%trixie" "" \
    "cmake libnew1" 0 $'apt-get update -qq\n'"$install cmake libnew1"$'\nfc-cache -s' ""
check "a name the release lacks: named, nothing installed" \
    "cmake libfoo-dev make" "" "cmake make" 75 "apt-get update -qq" \
    "${release:-this system} has no package named: libfoo-dev"
check "two names the release lacks: both named" \
    "cmake libbar1 libfoo-dev" "" "cmake" 75 "apt-get update -qq" \
    "has no package named: libbar1 libfoo-dev"
APT_FAILS=install check "apt fails to install: said to be the installation's failure" \
    "cmake make" "" "cmake make" 75 $'apt-get update -qq\n'"$install cmake make" \
    "package installation failed"
APT_FAILS=update check "apt fails to read the archive: nothing installed" \
    "cmake make" "" "cmake make" 75 "apt-get update -qq" "package installation failed"
[ "$failures" -eq 0 ]
