#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the README's test command on a fresh minimal Debian release, made with debootstrap
# from the Debian mirror apt is configured with, in a chroot, from a clean clone of this
# checkout's HEAD. As root (debootstrap and chroot need it).
#
#   tools/release-chroot.sh [--as-user] [--keep] RELEASE [COMMAND]
#
# COMMAND (default `./build.sh test`) runs in the clone; --as-user runs it as a user of
# the new system who has sudo, as the README's commands are meant to be run, instead of
# root. --keep leaves the system behind (its place is printed) for a look inside; the
# mounts always go when the script ends, however it ends.
#
# Exits with status 75 where the release's archive failed it (the system could not be
# made, or its packages not installed: tools/install-packages.sh exits so too), which a
# release in development does on some days; otherwise with the command's own status.
set -euo pipefail
archive_failed=75

as_user=false
keep=false
while [ $# -gt 0 ]; do
    case "$1" in
        --as-user) as_user=true; shift ;;
        --keep) keep=true; shift ;;
        -*) echo "usage: $0 [--as-user] [--keep] RELEASE [COMMAND]" >&2; exit 2 ;;
        *) break ;;
    esac
done
release=${1:?usage: $0 [--as-user] [--keep] RELEASE [COMMAND]}
command=${2:-./build.sh test}
checkout=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)

if [ "$(id -u)" -ne 0 ]; then
    echo "$0: debootstrap and chroot need root" >&2
    exit 2
fi
command -v debootstrap >/dev/null || {
    echo "$0: debootstrap is missing (apt-get install debootstrap)" >&2
    exit 2
}

# The first Debian archive apt here fetches from (not its security archive), in either of
# apt's two formats, from the sources apt's own configuration names.
mirror() {
    local list parts found
    eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
    found=$(cat "$list" "$parts"*.list 2>/dev/null |
        awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }')
    found+=$'\n'$(cat "$parts"*.sources 2>/dev/null |
        awk 'tolower($1) == "uris:" { for (i = 2; i <= NF; i++) print $i }')
    grep -E '/debian/?$' <<<"$found" | grep -v -- '-security' | head -n 1 || true
}
archive=$(mirror)
[ -n "$archive" ] || {
    echo "$0: apt's sources here name no Debian archive to make $release from" \
        "(apt-config dump | grep Dir::Etc says where they are read from)" >&2
    exit 2
}

# debootstrap knows the releases that were out when it was made; a newer one is made as
# the development release (sid) is, which its own script describes.
scripts=${DEBOOTSTRAP_DIR:-/usr/share/debootstrap}/scripts
script=$scripts/$release
[ -e "$script" ] || script=$scripts/sid

root=$(mktemp -d /var/tmp/kelvarin-"$release".XXXXXX)
chmod 755 "$root" # the new system's /, which its users other than root must get through
mounted=()
cleanup() {
    local status=$? i proc
    # Whatever still runs inside (a command stopped half-way) ends before its mounts go.
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && kill -KILL "${proc#/proc/}" 2>/dev/null
    done
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
    done
    # And any that debootstrap, stopped half-way, left (its /proc), deepest first.
    { findmnt -rn -o TARGET | grep "^$root/" || true; } | sort -r | while read -r place; do
        umount -l "$place" || true
    done
    rm -f "$root.debootstrap.log"
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
        echo "$0: mounts remain under $root; it is left as it is" >&2
    elif $keep; then
        echo "$0: the $release system is kept at $root" >&2
    else
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start=$SECONDS
echo "== debootstrap --variant=minbase $release from $archive"
debootstrap --variant=minbase "$release" "$root" "$archive" "$script" \
    >"$root.debootstrap.log" 2>&1 || {
    tail -n 20 "$root.debootstrap.log" >&2
    echo "$0: $release could not be made from $archive" >&2
    exit "$archive_failed"
}
rm -f "$root.debootstrap.log"
echo "== $release made in $((SECONDS - start)) s"

# A release in development (testing) signs its Release file with a date after which
# apt refuses it, a week on; a mirror that is a dated snapshot serves it past that date.
# Where the Release file carries such a date, apt in the new system does not check it for
# that archive; a stable release's Release file carries none, and there apt's check stays.
release_file=$(ls "$root"/var/lib/apt/lists/*_dists_"$release"_Release 2>/dev/null | head -n 1 || true)
if [ -n "$release_file" ] && grep -q '^Valid-Until:' "$release_file"; then
    echo "deb [check-valid-until=no] $archive $release main" >"$root/etc/apt/sources.list"
fi

mount_in() { # TYPE SOURCE PLACE [OPTIONS]
    mkdir -p "$root$3"
    mount -t "$1" ${4:+-o "$4"} "$2" "$root$3"
    mounted+=("$root$3")
}
bind_in() {
    mkdir -p "$root$2"
    mount --bind "$1" "$root$2"
    mounted+=("$root$2")
}
mount_in proc proc /proc
mount_in sysfs sysfs /sys
bind_in /dev /dev
mount_in devpts devpts /dev/pts newinstance,ptmxmode=0666,mode=0620,gid=5
mount_in tmpfs shm /dev/shm mode=1777
mount_in tmpfs run /run mode=0755
cp /etc/resolv.conf /etc/hosts "$root/etc/"

git clone -q --no-local "$checkout" "$root/root/kelvarin"
git -C "$root/root/kelvarin" checkout -q --detach "$(git -C "$checkout" rev-parse HEAD)"

inside() { chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"; }

if $as_user; then
    inside sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends sudo >/dev/null' || exit "$archive_failed"
    inside useradd --create-home --shell /bin/bash builder
    echo 'builder ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/builder"
    mv "$root/root/kelvarin" "$root/home/builder/kelvarin"
    inside chown -R builder:builder /home/builder/kelvarin
    inside sudo -u builder -H bash -c "cd ~/kelvarin && $command"
else
    inside bash -c "cd /root/kelvarin && $command"
fi
echo "== $release: '$command' passed, $((SECONDS - start)) s in all"
