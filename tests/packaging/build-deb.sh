#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from the build directory into OUT_DIR, afresh.
#   build-deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out"
package=$(find "$out" -maxdepth 1 -name '*.deb')
dpkg-deb --info "$package"
dpkg-deb --contents "$package"
