#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian source and binary packages of the committed sources in a clean chroot
# of this machine's Debian release (mmdebstrap, from Debian's mirror, thrown away after),
# with only the build dependencies that debian/control names, and leaves them, with the
# build's log, in OUT_DIR.
#   tools/build-deb-in-chroot.sh OUT_DIR
set -euo pipefail
out=$(realpath -m "$1")
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The source package, made from the release archive: what is committed, nothing else.
archive=$(tools/make-dist.sh "$work")
tar -xf "$archive" -C "$work"
name=$(basename "$archive" .tar.xz)
(cd "$work/$name" && dpkg-source -b . >/dev/null)
dsc=$(cd "$work" && ls -- *.dsc)
mkdir "$work/out"

# A release in development dates its Release file, after which apt refuses it unless told
# not to check; where this machine's own apt sources say so (as tools/release-chroot.sh
# writes them for a dated snapshot of the archive), the chroot's apt is told so too.
apt_options=()
if grep -Eqsi 'check-valid-until(=|: *)no' /etc/apt/sources.list /etc/apt/sources.list.d/*; then
    apt_options+=(--aptopt='Acquire::Check-Valid-Until "false"')
fi

echo "Building $dsc in a clean $suite chroot"
mmdebstrap --variant=buildd --quiet "${apt_options[@]}" \
    --customize-hook='mkdir "$1/build"' \
    --customize-hook="copy-in $work/$dsc $work/${dsc%.dsc}.tar.xz /build" \
    --customize-hook="chroot \"\$1\" sh -c 'cd /build && apt-get build-dep -y -q --no-install-recommends ./$dsc >/build/build-deps.log 2>&1 || { cat /build/build-deps.log; exit 1; }'" \
    --customize-hook="chroot \"\$1\" sh -c 'cd /build && dpkg-source -x $dsc $name >/dev/null 2>&1 && cd $name && DEB_BUILD_OPTIONS=parallel=$(nproc) dpkg-buildpackage -us -uc >/build/build.log 2>&1 || { tail -50 /build/build.log; exit 1; }'" \
    --customize-hook="sync-out /build $work/out" \
    "$suite" /dev/null

rm -rf "$out"
mkdir -p "$out"
(cd "$work/out" && cp -- *.deb *.dsc *.tar.xz *.buildinfo *.changes build.log "$out/")
(cd "$out" && sha256sum -- *.deb)
echo "The packages are in $out (the build's log: $out/build.log)"
