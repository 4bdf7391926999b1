#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs lintian on the source and binary packages of a build (its .changes file) with every
# tag shown (-I -E --pedantic); any tag it shows fails. debian/ is one for Debian 12, 13 and
# 14, and holds what Debian 12's tools need, which a newer lintian calls out of date or
# redundant; those tags alone are left out (a package-level override would be unused, and
# so a tag of its own, on Debian 12):
#   out-of-date-standards-version              Standards-Version 4.6.2 is the newest that
#       Debian 12's lintian knows (a newer one is a warning there);
#   package-uses-old-debhelper-compat-version  compat 13 is the newest stable level of
#       Debian 12's debhelper (14 is experimental there);
#   redundant-priority-optional-field          without it Debian 12's dpkg gives the binary
#       package no Priority, and its lintian warns of both (recommended-field);
#   redundant-rules-requires-root-no-field     without it Debian 12's dpkg-buildpackage
#       builds the binary package as root, and its lintian says so
#       (silent-on-rules-requiring-root).
#   lint-deb.sh PACKAGE_DIR
set -euo pipefail
# Only the tags this lintian knows are named to it (Debian 13's stops at a name it does not
# know).
changes=$(find "$1" -maxdepth 1 -name '*.changes')
left_out=()
for tag in out-of-date-standards-version package-uses-old-debhelper-compat-version \
    redundant-priority-optional-field redundant-rules-requires-root-no-field; do
    lintian-explain-tags "$tag" >/dev/null 2>&1 && left_out+=("$tag")
done
lintian -I -E --pedantic --fail-on error,warning,info,pedantic,experimental \
    --suppress-tags "$(IFS=,; echo "${left_out[*]}")" --tag-display-limit 0 "$changes"
echo "lintian: no tags on ${changes##*/} and its packages"
