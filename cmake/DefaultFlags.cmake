# SPDX-License-Identifier: MIT
# The project's own warning and hardening flags are defaults: whoever builds (a packager, a
# distribution's build) may extend them or replace them, never be overridden by them. Each
# default of a kind that the builder's own flags already name is left out, so that the
# builder's choice is the one that counts.

# kelvarin_given_compile_flags(OUTPUT): the compile flags the builder gave, as a list:
# CMAKE_CXX_FLAGS (from CXXFLAGS or the command line) and the build type's own.
function(kelvarin_given_compile_flags output)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
    separate_arguments(given UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${type}}")
    set(${output} "${given}" PARENT_SCOPE)
endfunction()

# kelvarin_default_flags(OUTPUT FLAG...): those of the flags whose kind the given flags do
# not name. -Wname and -Wname=N give way to -Wno-name and -Wname=M (so -Werror to
# -Wno-error, but not to -Werror=something); -fstack-protector-* to any -f[no-]stack-protector
# flag; -fname to -fno-name and -fname=M.
function(kelvarin_default_flags output)
    kelvarin_given_compile_flags(given)
    set(kept "")
    foreach(flag IN LISTS ARGN)
        if(flag STREQUAL "-Werror")
            set(kind "^-Wno-error$") # -Werror=format-security (Debian's) is another matter
        elseif(flag MATCHES "^-fstack-protector")
            set(kind "^-f(no-)?stack-protector")
        elseif(flag MATCHES "^-(W|f)([a-z0-9+-]+)(=.*)?$")
            set(letter "${CMAKE_MATCH_1}")
            string(REGEX REPLACE "([+])" "\\\\\\1" name "${CMAKE_MATCH_2}")
            set(kind "^-(${letter}no-${name}|${letter}${name}=.*)$")
        else()
            list(APPEND kept "${flag}")
            continue()
        endif()
        set(named FALSE)
        foreach(given_flag IN LISTS given)
            if(given_flag MATCHES "${kind}")
                set(named TRUE)
                break()
            endif()
        endforeach()
        if(named)
            message(STATUS "Left out ${flag}: the build's flags choose otherwise")
        else()
            list(APPEND kept "${flag}")
        endif()
    endforeach()
    set(${output} "${kept}" PARENT_SCOPE)
endfunction()

# kelvarin_given_flags_define(OUTPUT MACRO): whether the compiler, with the given flags,
# defines the macro already (from a -D of the builder's, or as the toolchain's default).
function(kelvarin_given_flags_define output macro)
    kelvarin_given_compile_flags(given)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" ${given} -dM -E -x c++ /dev/null
        OUTPUT_VARIABLE macros RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "The compiler's predefined macros could not be read: ${error}")
    endif()
    if(macros MATCHES "#define ${macro} ")
        set(${output} TRUE PARENT_SCOPE)
    else()
        set(${output} FALSE PARENT_SCOPE)
    endif()
endfunction()
