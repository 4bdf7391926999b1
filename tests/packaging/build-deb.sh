#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package twice, as debian/ builds it, from the sources as they are:
#   OUT_DIR/checkout  from a copy of the source tree's files (source and binary packages),
#   OUT_DIR/release   a second later, in a folder of another name, from the release
#                     archive of the same files (tools/make-dist.sh; binary packages).
# Each folder keeps its build log (build.log). In a git checkout the archive is made of a
# commit of the files as they are, uncommitted changes and new files included, which
# leaves the checkout's index and history as they were; elsewhere both builds are copies.
#   build-deb.sh SOURCE_DIR OUT_DIR JOBS
set -euo pipefail
source=$(realpath "$1") out=$2 jobs=$3
rm -rf "$out"
mkdir -p "$out/checkout" "$out/release/unpacked"
out=$(realpath "$out")
unset SOURCE_DATE_EPOCH # the builds take it from debian/changelog, as dpkg-buildpackage does
export DEB_BUILD_OPTIONS="parallel=$jobs"
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -SVersion)
name=kelvarin-$version

files() { # the source tree's files, NUL-separated
    if git -C "$source" rev-parse --show-toplevel 2>/dev/null | grep -qxF "$source"; then
        git -C "$source" ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' file; do [ -e "$source/$file" ] && printf '%s\0' "$file"; done
    else
        (cd "$source" && find . -path ./build -prune -o -path ./.git -prune -o -type f -print0)
    fi
}
copy() { # FOLDER: the source tree's files copied there
    mkdir -p "$1"
    files | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$1"
}
build() { # FOLDER [dpkg-buildpackage option...]: builds there, the log beside it
    local folder=$1
    shift
    (cd "$folder" && dpkg-buildpackage -us -uc "$@") >"$(dirname "$folder")/build.log" 2>&1 ||
        { tail -50 "$(dirname "$folder")/build.log" >&2; return 1; }
}

copy "$out/checkout/$name"
build "$out/checkout/$name" &
first=$!
sleep 1
if git -C "$source" rev-parse --show-toplevel 2>/dev/null | grep -qxF "$source"; then
    index=$(mktemp -u)
    GIT_INDEX_FILE=$index git -C "$source" add -A
    tree=$(GIT_INDEX_FILE=$index git -C "$source" write-tree)
    rm -f "$index"
    commit=$(GIT_COMMITTER_DATE="$(git -C "$source" log -1 --format=%cd --date=raw)" \
        git -C "$source" -c user.name=build-deb -c user.email=build-deb@kelvarin.invalid \
        commit-tree "$tree" -p HEAD -m "The sources as built")
    archive=$(cd "$source" && tools/make-dist.sh "$out/release" "$commit")
    tar -xf "$archive" -C "$out/release/unpacked"
else
    copy "$out/release/unpacked/$name"
fi
status=0
build "$out/release/unpacked/$name" -b || status=1
wait "$first" || status=1
[ "$status" -eq 0 ] || exit 1
mv "$out/release/unpacked"/*.deb "$out/release/unpacked"/*.changes "$out/release/unpacked/build.log" \
    "$out/release/"
for folder in "$out/checkout" "$out/release"; do
    ls -l "$folder"
done
for package in kelvarin kelvarin-dbgsym; do
    [ -e "$out/checkout/${package}_${version}_$(dpkg --print-architecture).deb" ] ||
        { echo "no package $package was built" >&2; exit 1; }
done
dpkg-deb --info "$out/checkout/kelvarin_${version}_$(dpkg --print-architecture).deb"
