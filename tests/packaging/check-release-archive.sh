#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that tools/make-dist.sh gives, for the last commit, an archive of exactly the
# committed files under kelvarin-VERSION/, and the same bytes when made again later.
# Outside a git checkout of its own there is no commit to check (skipped, status 77).
#   check-release-archive.sh SOURCE_DIR
set -euo pipefail
source=$(realpath "$1")
if ! git -C "$source" rev-parse --show-toplevel 2>/dev/null | grep -qxF "$source"; then
    echo "$source is no git checkout of its own"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source"
first=$(tools/make-dist.sh "$work/first")
sleep 1
second=$(tools/make-dist.sh "$work/second")
sha256sum "$first" "$second"
cmp "$first" "$second"
name=$(basename "$first" .tar.xz)
if ! diff -u <(git ls-tree -r --name-only HEAD | sed "s|^|$name/|" | LC_ALL=C sort) \
        <(tar -tJf "$first" | grep -v '/$' | LC_ALL=C sort); then
    echo "$first holds other files than the commit (- committed, + in the archive)" >&2
    exit 1
fi
echo "$(basename "$first"): the $(git ls-tree -r --name-only HEAD | wc -l) committed files, the same bytes twice"
