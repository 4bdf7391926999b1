#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the package in PACKAGE_DIR recommends the Debian package that holds Qt's
# Wayland platform plugin, without which Qt draws a Wayland desktop's windows through
# XWayland. The plugin's package is found from the plugin itself (dpkg -S), so the check
# holds whatever the distribution calls it.
#   check-recommends-wayland.sh PACKAGE_DIR QT_PLATFORM_PLUGIN_DIR
set -euo pipefail
package=$(find "$1" -maxdepth 1 -name 'kelvarin_*.deb') plugins=$2

plugin=$(find "$plugins" -maxdepth 1 -name 'libqwayland-*.so' | LC_ALL=C sort | head -1)
if [ -z "$plugin" ]; then
    echo "no Wayland platform plugin in $plugins" >&2
    exit 1
fi
provider=$(dpkg -S "$plugin" | sed 's/:.*//')
recommends=$(dpkg-deb -f "$package" Recommends)
echo "Recommends: $recommends"
echo "Qt's Wayland platform comes with: $provider ($plugin)"
# Each relation, its alternatives and version constraints aside: the package names alone.
names=$(echo "$recommends" | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g')
if ! echo "$names" | grep -qxF "$provider"; then
    echo "${package##*/} does not recommend $provider" >&2
    exit 1
fi
