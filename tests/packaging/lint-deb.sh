#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs lintian on the source and binary packages of a build (its .changes file) with every
# tag shown (-I -E --pedantic); any tag it shows fails. One tag is left out:
# debian/control's Standards-Version is 4.6.2, the newest that Debian 12's lintian knows (a
# newer one is a warning there), which Debian 13's lintian calls out of date (information).
#   lint-deb.sh PACKAGE_DIR
set -euo pipefail
changes=$(find "$1" -maxdepth 1 -name '*.changes')
lintian -I -E --pedantic --fail-on error,warning,info,pedantic,experimental \
    --suppress-tags out-of-date-standards-version --tag-display-limit 0 "$changes"
echo "lintian: no tags on ${changes##*/} and its packages"
