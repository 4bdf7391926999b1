#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks with blhc that Debian's compiler and linker flags (dpkg-buildflags, all hardening)
# reach every compiler and linker command of the package build whose log is given.
#   check-build-flags.sh BUILD_LOG
set -euo pipefail
log=$1
commands=$(grep -c -E '(^|[ /])c\+\+ .* -c ' "$log" || true)
if [ "$commands" -eq 0 ]; then
    echo "$log holds no compiler command to check" >&2
    exit 1
fi
blhc --all "$log"
echo "blhc: Debian's flags in all $commands compiler commands of $log (and the linker's)"
