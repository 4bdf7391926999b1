#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Kelvarin as users get it and the plain Qt program beside it, then measures both
# in one run on private Xvfb displays and prints the figures, in four settings: the
# fonts this machine has, with Debian's fonts-noto added, and each of those under GNOME
# with the toolkit's GTK theme. Options go to the driver:
#   ./bench/run.sh [--runs N] [--counted-runs N] [--later-rounds N] [--idle-ms MS]
# fonts-noto and qt6-gtk-platformtheme are unpacked into build/bench/root, not installed:
# the machine's own fonts and theme stay as they are for everything else on it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-packages.sh tools/packages/build.txt bench/packages.txt

jobs=$(nproc)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKELVARIN_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$jobs" >/dev/null
cmake -S bench -B build/bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j "$jobs" >/dev/null

root=$PWD/build/bench/root
if [ ! -e "$root/.unpacked" ]; then
    debs=$(mktemp -d)
    chmod a+rwx "$debs"
    packages=(fonts-noto-core fonts-noto-cjk fonts-noto-cjk-extra fonts-noto-color-emoji
        fonts-noto-extra fonts-noto-mono fonts-noto-ui-core fonts-noto-ui-extra
        fonts-noto-unhinted qt6-gtk-platformtheme)
    # A machine whose package lists are missing or old gets them first.
    (cd "$debs" && { apt-get download -q "${packages[@]}" >/dev/null 2>&1 ||
        { apt-get update -qq && apt-get download -q "${packages[@]}" >/dev/null; }; })
    for deb in "$debs"/*.deb; do dpkg -x "$deb" "$root"; done
    rm -rf "$debs"
    touch "$root/.unpacked"
fi
# The machine's font configuration with fonts-noto's folder added, and a cache of its own.
notoConfig=$PWD/build/bench/fonts-noto.conf
cat >"$notoConfig" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include>/etc/fonts/fonts.conf</include>
  <dir>$root/usr/share/fonts</dir>
  <cachedir>$PWD/build/bench/fontconfig-cache</cachedir>
</fontconfig>
CONF
FONTCONFIG_FILE=$notoConfig fc-cache >/dev/null 2>&1 || true

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {
    echo "== $1: $(env "${@:2}" fc-list | wc -l) font faces"
    local environment=()
    for variable in "${@:2}"; do environment+=(--env "$variable"); done
    build/bench/kelvarin-bench --out "$out" "${environment[@]}" "${options[@]}" \
        build/release/app/kelvarin build/bench/plain-qt-functions
    echo
}
options=("$@")
run "the machine's fonts" FONTCONFIG_FILE=/etc/fonts/fonts.conf
run "with fonts-noto" "FONTCONFIG_FILE=$notoConfig"
theme="QT_PLUGIN_PATH=$root/usr/lib/x86_64-linux-gnu/qt6/plugins"
run "the machine's fonts, GNOME, the toolkit's GTK theme" FONTCONFIG_FILE=/etc/fonts/fonts.conf \
    XDG_CURRENT_DESKTOP=GNOME "$theme"
run "with fonts-noto, GNOME, the toolkit's GTK theme" "FONTCONFIG_FILE=$notoConfig" \
    XDG_CURRENT_DESKTOP=GNOME "$theme"
