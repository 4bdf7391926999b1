# SPDX-License-Identifier: MIT
# The time that a package built from these sources carries in all its time stamps, by the
# SOURCE_DATE_EPOCH convention: the variable when it is set; otherwise the time of the
# last commit, when the sources are a git checkout of their own; otherwise (sources from a
# release archive) the release date, 00:00 UTC. Two builds of one commit so give the same
# package, wherever and whenever they are made.
include("${CMAKE_CURRENT_LIST_DIR}/formats.cmake")

# kelvarin_source_date_epoch(OUTPUT ORIGIN SOURCE_DIR RELEASE_DATE): the time as seconds
# since 1970 in OUTPUT, and in ORIGIN where it comes from.
function(kelvarin_source_date_epoch output origin source_dir release_date)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(${output} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
        set(${origin} "SOURCE_DATE_EPOCH" PARENT_SCOPE)
        return()
    endif()
    find_program(git_program git)
    if(git_program)
        # Only a checkout whose top is the source folder itself: sources unpacked inside
        # some other repository are not that repository's last commit.
        execute_process(COMMAND "${git_program}" -C "${source_dir}" rev-parse --show-toplevel
            RESULT_VARIABLE status OUTPUT_VARIABLE top ERROR_QUIET
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        file(REAL_PATH "${source_dir}" source_path)
        if(status EQUAL 0)
            file(REAL_PATH "${top}" top)
        endif()
        if(status EQUAL 0 AND top STREQUAL source_path)
            execute_process(
                COMMAND "${git_program}" -C "${source_dir}" log -1 --format=%ct%n%H
                RESULT_VARIABLE status OUTPUT_VARIABLE commit ERROR_QUIET
                OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(status EQUAL 0 AND commit MATCHES "^([0-9]+)\n([0-9a-f]+)$")
                set(${output} "${CMAKE_MATCH_1}" PARENT_SCOPE)
                set(${origin} "the last commit, ${CMAKE_MATCH_2}" PARENT_SCOPE)
                return()
            endif()
        endif()
    endif()
    kelvarin_unix_time(release_time "${release_date}")
    set(${output} "${release_time}" PARENT_SCOPE)
    set(${origin} "the release date, ${release_date}" PARENT_SCOPE)
endfunction()
