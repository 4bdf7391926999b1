#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks with blhc that Debian's compiler and linker flags (dpkg-buildflags, all hardening)
# reach every compiler and linker command of the package build whose log is given.
#   check-build-flags.sh BUILD_LOG
set -euo pipefail
log=$1
# The compiler as the package build names it: c++, or with the target before it
# (x86_64-linux-gnu-g++, as on Debian 14), a version after it, or clang++.
commands=$(grep -c -E '(^|[ /])([[:alnum:]_]+-)*(c|g|clang)\+\+(-[0-9.]+)? .* -c ' "$log" || true)
# make's progress lines stand apart from their commands in a parallel build, where blhc
# would take them for a build that hides its commands; instead, every object that make
# says it builds must have its command in the log.
objects=$(grep -c -E '^\[ *[0-9]+%\] Building CXX object' "$log" || true)
if [ "$commands" -eq 0 ] || [ "$commands" -ne "$objects" ]; then
    echo "$log holds $commands compiler commands for $objects objects" >&2
    exit 1
fi
blhc --all --ignore-line '\[ *[0-9]+%\] Building CXX object .*' "$log"
echo "blhc: Debian's flags in all $commands compiler commands of $log (and the linker's)"
