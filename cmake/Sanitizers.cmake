# SPDX-License-Identifier: MIT
# KELVARIN_SANITIZE: the sanitizers every target of this build is compiled and linked
# with, as -fsanitize takes them (e.g. "address,undefined"); empty for none. A finding
# halts the program, so a test that trips one fails.
set(KELVARIN_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")

if(KELVARIN_SANITIZE)
    # -fsanitize=undefined leaves out float-to-integer casts that do not fit; they are
    # undefined all the same.
    set(sanitizers "${KELVARIN_SANITIZE}")
    if(sanitizers MATCHES "undefined")
        string(APPEND sanitizers ",float-cast-overflow")
    endif()
    add_compile_options(-fsanitize=${sanitizers} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${sanitizers})
    # The instrumentation hides from GCC's flow analysis that a variant's member is set
    # before it is read, so GCC warns of uninitialised reads inside <variant> that the
    # Release build, with the same code, does not see. The sanitizers check such reads
    # at run time instead.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-maybe-uninitialized)
    endif()
endif()

# The leak checker's policy (tools/sanitizer/leak_policy.cpp) goes into every program the
# build links that has the project's options, the tests and the soak as much as the
# program, so that each counts leaks alike.
if(KELVARIN_SANITIZE MATCHES "address|leak")
    target_sources(kelvarin_build_options INTERFACE
        "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${PROJECT_SOURCE_DIR}/tools/sanitizer/leak_policy.cpp>")
endif()
