#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a staging root under /usr and compares the files there, and
# nothing else, with the expected list.
#   check-staged-install.sh BUILD_DIR EXPECTED_LIST
set -euo pipefail
build=$1 expected=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
actual=$(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if ! diff -u <(LC_ALL=C sort "$expected") <(echo "$actual"); then
    echo "The installed files differ from $expected (- expected, + installed)." >&2
    exit 1
fi
# The man page must be one a man reader can open.
gzip -t "$stage"/usr/share/man/man1/*.1.gz
echo "Installed the $(echo "$actual" | wc -l) expected files."
