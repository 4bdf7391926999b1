# SPDX-License-Identifier: MIT
# Options for the project's own code: every warning that finds faults is an error, and
# floating point keeps IEEE semantics at -O2 (no contraction into fused multiply-adds,
# signalling NaNs not folded away, nothing of -ffast-math). The warnings are defaults that
# the builder's flags may turn off (-Wno-error, -Wno-shadow, ...); the floating-point
# options are what the program's results rest on, and stay.
include(${CMAKE_CURRENT_LIST_DIR}/DefaultFlags.cmake)
kelvarin_default_flags(warnings
    -Wall -Wextra -Wpedantic -Werror
    -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast -Wcast-qual
    -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough
    -Wnull-dereference)
add_library(kelvarin_build_options INTERFACE)
target_compile_options(kelvarin_build_options INTERFACE
    ${warnings}
    -ffp-contract=off -fno-fast-math
    # GCC's own warnings; clang, which builds the fuzzers, has none of that name and
    # keeps the floating-point exceptions with an option of its own.
    $<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond -Wlogical-op -fsignaling-nans>
    $<$<CXX_COMPILER_ID:Clang>:-ffp-exception-behavior=strict>)
target_compile_definitions(kelvarin_build_options INTERFACE
    QT_NO_KEYWORDS
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)
