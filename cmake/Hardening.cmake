# SPDX-License-Identifier: MIT
# The distribution's hardening, applied to every target of every build, so that a plain
# Release build has it and not only a package build: stack protector, fortified libc
# calls, full RELRO with immediate binding, and position-independent executables. Each is a
# default that the builder's own flags replace (cmake/DefaultFlags.cmake).
include(CheckPIESupported)
include(${CMAKE_CURRENT_LIST_DIR}/DefaultFlags.cmake)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(FATAL_ERROR "The linker cannot make position-independent executables: ${pie_output}")
endif()

kelvarin_default_flags(stack_protector -fstack-protector-strong)
add_compile_options(${stack_protector})

# Fortification needs the optimiser (glibc warns without it, and warnings are errors), and
# a sanitizer build leaves it out: its checking wrappers would stand between the code and
# the sanitizer's own interceptors of the same calls. A level that the builder's flags or
# the toolchain already set (Debian's dpkg-buildflags, Fedora's and Ubuntu's level 3) stays.
kelvarin_given_flags_define(fortified _FORTIFY_SOURCE)
if(NOT KELVARIN_SANITIZE AND NOT fortified)
    add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
endif()

string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
set(given_link_flags "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${build_type}}")
if(NOT given_link_flags MATCHES "relro") # -z relro, or the builder's -z norelro
    add_link_options(LINKER:-z,relro)
endif()
if(NOT given_link_flags MATCHES "(^|[ ,])(now|lazy)([ ,]|$)")
    add_link_options(LINKER:-z,now)
endif()
