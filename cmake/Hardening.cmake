# SPDX-License-Identifier: MIT
# The distribution's hardening, applied to every target of every build, so that a plain
# Release build has it and not only a package build: stack protector, fortified libc
# calls, full RELRO with immediate binding, and position-independent executables.
include(CheckPIESupported)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(FATAL_ERROR "The linker cannot make position-independent executables: ${pie_output}")
endif()

add_compile_options(-fstack-protector-strong)

# Fortification needs the optimiser (glibc warns without it, and warnings are errors), and
# a sanitizer build leaves it out: its checking wrappers would stand between the code and
# the sanitizer's own interceptors of the same calls.
if(NOT KELVARIN_SANITIZE)
    add_compile_options(
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
endif()

add_link_options(LINKER:-z,relro LINKER:-z,now)
