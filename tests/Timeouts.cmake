# SPDX-License-Identifier: MIT
# The time-outs of the CTest tests, in seconds, a few classes for all of them. Each is
# many times what its tests take on a loaded two-core machine under the sanitizers, so
# that only a test that hangs (a box that never closes, a program that never ends) meets
# it, and fails with its name instead of stalling the run.
include_guard(DIRECTORY)

set(KELVARIN_TIMEOUT_SHORT 60)   # one GoogleTest case; a check of one file or program
set(KELVARIN_TIMEOUT_MEDIUM 120) # making the package and linting it
set(KELVARIN_TIMEOUT_LONG 300)   # a shard of the value checks, the soak, an end-to-end group
# A fuzzer runs for a set time of its own, and then some.
math(EXPR KELVARIN_TIMEOUT_FUZZ "${KELVARIN_FUZZ_SECONDS} + ${KELVARIN_TIMEOUT_MEDIUM}")
