# SPDX-License-Identifier: MIT
# KELVARIN_FUZZ: builds the libFuzzer targets of tests/fuzz, which needs clang. Every
# target of the build gets libFuzzer's coverage instrumentation; the fuzzers themselves
# link libFuzzer's main. Combine with KELVARIN_SANITIZE=address,undefined.
option(KELVARIN_FUZZ "Build the libFuzzer targets (clang only)" OFF)
set(KELVARIN_FUZZ_SECONDS 12 CACHE STRING "How long each fuzzer runs as a test")

if(KELVARIN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "KELVARIN_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
