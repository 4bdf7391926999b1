#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and then starts the program or runs every test.
#
#   ./build.sh run     build the program and start it
#   ./build.sh test    build the program and its tests and run them all
#   ./build.sh deb     build the Debian source and binary packages in a clean chroot,
#                      into build/deb/
#   ./build.sh dist    write the release archive of the last commit,
#                      build/dist/kelvarin-VERSION.tar.xz
#
# Packages come from tools/packages/*.txt (one Debian package a line); only those not
# yet installed are installed, with sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in
    run|test|deb|dist) ;;
    *) echo "usage: $0 run|test|deb|dist" >&2; exit 2 ;;
esac

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
    local lists=(tools/packages/build.txt)
    [ "$mode" = test ] && lists=(tools/packages/*.txt)
    case "$mode" in deb|dist) lists=(tools/packages/release.txt) ;; esac
    bash tools/install-packages.sh "${lists[@]}"
}

# The number-to-text tests run under a locale that writes 1,5 for 1.5.
ensure_test_locale() {
    locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' ||
        as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
}

jobs=$(nproc)
install_packages

case "$mode" in
    dist) exec bash tools/make-dist.sh build/dist ;;
    deb) exec bash tools/build-deb-in-chroot.sh build/deb ;;
esac

if [ "$mode" = run ]; then
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKELVARIN_BUILD_TESTS=OFF >/dev/null
    cmake --build build/release -j "$jobs"
    exec build/release/app/kelvarin
fi

ensure_test_locale
# Extra checks (other builds of the same sources) run first; the Release build, which
# is what users get, runs last, and its summary closes the output.
for stage in tools/test-stages/*.sh; do
    [ -e "$stage" ] || continue
    echo "== ${stage##*/}"
    bash "$stage"
done
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DKELVARIN_BUILD_TESTS=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"
