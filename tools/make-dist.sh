#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the release archive of a commit: exactly its files, under kelvarin-VERSION/, as
# OUT_DIR/kelvarin-VERSION.tar.xz, the version being debian/changelog's. The same commit
# gives the same bytes: git archive writes the files in the tree's order with the commit's
# time and no owner, and xz compresses in one thread at a fixed level.
#   tools/make-dist.sh OUT_DIR [COMMIT]   (HEAD by default; prints the archive's path)
set -euo pipefail
out=$1 commit=${2:-HEAD}
version=$(git show "$commit:debian/changelog" | sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p')
if [ -z "$version" ]; then
    echo "no version in the first line of debian/changelog at $commit" >&2
    exit 1
fi
name=kelvarin-$version
mkdir -p "$out"
git archive --format=tar --prefix="$name/" "$commit" | xz -T1 -6 -c >"$out/$name.tar.xz.new"
mv "$out/$name.tar.xz.new" "$out/$name.tar.xz"
echo "$out/$name.tar.xz"
