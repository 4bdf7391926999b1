#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program a second time from the same sources, in a folder of another name and
# later, packages both builds without SOURCE_DATE_EPOCH set, and checks that the two
# packages are the same bytes. When they differ, says which member and which files do.
#   check-reproducible.sh BUILD_DIR SOURCE_DIR JOBS [CMAKE_OPTION...]
# The options configure the second build as the first (build type, compiler, flags); it
# leaves out the tests, which the package does not hold.
set -euo pipefail
build=$1 source=$2 jobs=$3
shift 3
work=$(mktemp -d)
# A package still being made when the script stops early is waited for.
trap 'wait; rm -rf "$work"' EXIT
unset SOURCE_DATE_EPOCH

package() { # BUILD_DIR OUT_DIR: the path of the package made there
    cpack -G DEB --config "$1/CPackConfig.cmake" -B "$2" >"$2.log" 2>&1 ||
        { cat "$2.log" >&2; return 1; }
    grep -i 'time stamps' "$2.log" >&2 || true
    find "$2" -maxdepth 1 -name '*.deb'
}

# The first package is made while the second build runs, which begins a second later, so
# that the two builds' files and packages are all made at different times.
package "$build" "$work/first" >"$work/first.path" &
packaging=$!
sleep 1
again="$work/a-second-build-folder"
cmake -S "$source" -B "$again" -DKELVARIN_BUILD_TESTS=OFF "$@" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$again" -j "$jobs" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
wait "$packaging"
first=$(cat "$work/first.path")
second=$(package "$again" "$work/second")

sha256sum "$first" "$second"
if cmp -s "$first" "$second"; then
    echo "The two builds give the same package."
    exit 0
fi

echo "The packages of $build and of a second build differ:" >&2
for side in first second; do
    mkdir "$work/$side.members"
    (cd "$work/$side.members" && ar x "$work/$side"/*.deb)
    echo "$side: $(ar tv "$work/$side"/*.deb | tr '\n' ';')" >&2
done
for member in "$work"/first.members/*; do
    name=${member##*/}
    cmp -s "$member" "$work/second.members/$name" && continue
    echo "member $name differs" >&2
    case $name in
        *.tar*)
            diff <(tar -tvf "$member") <(tar -tvf "$work/second.members/$name") >&2 || true
            for side in first second; do
                mkdir "$work/$side.$name.d" && tar -xf "$work/$side.members/$name" -C "$work/$side.$name.d"
            done
            diff -r "$work/first.$name.d" "$work/second.$name.d" >&2 || true
            ;;
    esac
done
exit 1
