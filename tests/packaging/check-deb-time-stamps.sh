#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every time stamp in the packages in PACKAGE_DIR is the time of the sources'
# latest debian/changelog entry, as dpkg-buildpackage gives it as SOURCE_DATE_EPOCH.
#   check-deb-time-stamps.sh PACKAGE_DIR CHANGELOG TIME_STAMPS_CHECKER
set -euo pipefail
folder=$1 changelog=$2 checker=$3
time=$(dpkg-parsechangelog -l "$changelog" -STimestamp)
echo "debian/changelog: $(dpkg-parsechangelog -l "$changelog" -SDate) = $time"
status=0
for package in "$folder"/*.deb; do
    python3 "$checker" "$package" "$time" || status=1
done
exit "$status"
