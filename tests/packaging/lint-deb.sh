#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs lintian on the package in PACKAGE_DIR; any error or warning fails.
#   lint-deb.sh PACKAGE_DIR
set -euo pipefail
package=$(find "$1" -maxdepth 1 -name '*.deb')
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$package"
echo "lintian: no errors or warnings in ${package##*/}"
