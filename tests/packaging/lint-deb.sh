#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs lintian on the source and binary packages of a build (its .changes file) with every
# tag shown (-I -E --pedantic); any tag it shows fails. The few overridden ones are in
# debian/source/lintian-overrides and debian/kelvarin.lintian-overrides, each with its reason.
#   lint-deb.sh PACKAGE_DIR
set -euo pipefail
changes=$(find "$1" -maxdepth 1 -name '*.changes')
lintian -I -E --pedantic --fail-on error,warning,info,pedantic,experimental \
    --tag-display-limit 0 "$changes"
echo "lintian: no tags on ${changes##*/} and its packages"
