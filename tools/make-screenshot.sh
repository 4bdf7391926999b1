#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/screenshot.png, the README's picture of the window and a box, from a real
# run: builds the program as `./build.sh run` does, starts it on a virtual X server with
# a window manager, clicks Kilograms, moves the box beside the window so that both show,
# and takes the picture once the screen has settled.
#
#   tools/make-screenshot.sh [OUTPUT]     (default docs/screenshot.png)
#
# Installs what is missing of the packages it needs (with sudo when not run as root).
# Run it again whenever the window or its boxes change.
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot.png}

bash tools/install-packages.sh tools/packages/build.txt \
    <(printf '%s\n' xvfb openbox xdotool x11-utils imagemagick fonts-dejavu-core)

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKELVARIN_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 20 s for a command to succeed, checking every tenth of a second.
wait_for() {
    local what=$1
    shift
    for _ in $(seq 200); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "$0: gave up waiting for $what" >&2
    exit 1
}

# The X server picks a free display number and writes it to the pipe.
mkfifo "$work/display"
exec {display_fd}<>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 800x400x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -u "$display_fd" number
export DISPLAY=":$number"
# The program and the window manager get a session of their own, with nothing of the
# caller's desktop in it.
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP QT_QPA_PLATFORM
export HOME="$work" XDG_RUNTIME_DIR="$work"
chmod 700 "$work"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for "openbox to manage the screen" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
# ImageMagick's display sets the desktop's colour, then ends with status 1 all the same.
display -window root -size 8x8 'xc:#3b6e8f' || true

build/release/app/kelvarin >"$work/kelvarin.log" 2>&1 &
pids+=($!)
wait_for "the window" xdotool search --onlyvisible --name '^Functions$'
window=$(xdotool search --onlyvisible --name '^Functions$' | head -1)
xdotool windowmove --sync "$window" 40 40

# The pixels of the screen, once two readings a tenth of a second apart agree.
settled_shot() {
    local previous=""
    for _ in $(seq 50); do
        import -window root "$work/shot.png"
        current=$(md5sum <"$work/shot.png")
        [ "$current" = "$previous" ] && return 0
        previous=$current
        sleep 0.1
    done
    echo "$0: the screen did not settle" >&2
    exit 1
}

# The middle of Kilograms, which app/frmFunctions.cpp places at 1440, 240 twips and makes
# 1095 x 495 twips large (15 twips a pixel).
xdotool mousemove --window "$window" $(((1440 + 1095 / 2) / 15)) $(((240 + 495 / 2) / 15)) click 1
wait_for "the box" xdotool search --onlyvisible --name '^Kelvarin$'
box=$(xdotool search --onlyvisible --name '^Kelvarin$' | head -1)
xdotool windowmove --sync "$box" 330 170
xdotool mousemove 0 0
settled_shot

mkdir -p "$(dirname "$output")"
# The window, the box and a margin of the desktop around them.
import -window root -crop 540x240+20+20 +repage -strip "$output"
echo "$output"
