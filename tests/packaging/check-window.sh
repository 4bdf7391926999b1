#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the program on a virtual X server of its own and checks what a desktop sees of
# its window: the class that the desktop entry's StartupWMClass names, and the icon at
# 16 x 16 and 32 x 32. (On X11 a desktop finds the entry by that class.)
#   check-window.sh PROGRAM DESKTOP_ENTRY
set -euo pipefail
program=$1 entry=$2
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait
    rm -rf "$work"
}
trap cleanup EXIT

# -displayfd: the server takes a free display and writes its number.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" "$program" 2>"$work/program.log" &
pids+=($!)
window() { xprop -name Functions "$@"; }
for _ in $(seq 100); do window WM_CLASS >/dev/null 2>&1 && break; sleep 0.1; done
window WM_CLASS >/dev/null 2>&1 || { cat "$work/program.log" >&2; echo "no window" >&2; exit 1; }

failures=0
expect() { # what, expected, actual
    if [ "$2" = "$3" ]; then
        echo "$1: $3"
    else
        echo "$1: expected '$2', the window has '$3'" >&2
        failures=$((failures + 1))
    fi
}
property() { window "$1" | sed -n 's/^[^=]*= //p'; }
entry_key() { sed -n "s/^$1=//p" "$entry"; }

expect "WM_CLASS" "\"$(basename "$program")\", \"$(entry_key StartupWMClass)\"" "$(property WM_CLASS)"
icons=$(window _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
expect "icon images" "Icon (16 x 16) Icon (32 x 32) " "$icons"
exit $((failures > 0))
