#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the package in PACKAGE_DIR recommends the Debian package that holds Qt's
# Wayland platform plugin, without which Qt draws a Wayland desktop's windows through
# XWayland. The plugin's package is found from the plugin itself (dpkg -S), so the check
# holds whatever the distribution calls it: recommended itself, or a dependency of a
# package recommended (Qt 6.11 ships the plugin, platforms/libqwayland.so, in its Wayland
# client library's package, on which qt6-wayland depends; Qt 6.8 and older ship
# libqwayland-*.so in qt6-wayland).
#   check-recommends-wayland.sh PACKAGE_DIR QT_PLATFORM_PLUGIN_DIR
set -euo pipefail
package=$(find "$1" -maxdepth 1 -name 'kelvarin_*.deb') plugins=$2

plugin=$(find "$plugins" -maxdepth 1 -name 'libqwayland*.so' | LC_ALL=C sort | head -1)
if [ -z "$plugin" ]; then
    echo "no Wayland platform plugin in $plugins" >&2
    exit 1
fi
provider=$(dpkg -S "$plugin" | sed 's/:.*//')
recommends=$(dpkg-deb -f "$package" Recommends)
echo "Recommends: $recommends"
echo "Qt's Wayland platform comes with: $provider ($plugin)"
# Each relation, its alternatives and version constraints aside: the package names alone.
relations() { tr ',|' '\n\n' | sed 's/(.*)//; s/:any//; s/[[:space:]]//g'; }
names=$(echo "$recommends" | relations)
if echo "$names" | grep -qxF "$provider"; then
    exit 0
fi
for name in $names; do
    depends=$(dpkg-query -W -f='${Depends}' "$name" 2>/dev/null || true)
    if echo "$depends" | relations | grep -qxF "$provider"; then
        echo "$name depends on $provider"
        exit 0
    fi
done
echo "${package##*/} recommends neither $provider nor a package that depends on it" >&2
exit 1
