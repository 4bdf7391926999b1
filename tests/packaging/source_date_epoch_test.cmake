# SPDX-License-Identifier: MIT
# The time that packages are stamped with, as cpack gets it, for each kind of source tree,
# and the conversion of a release date into seconds against date(1).
#   cmake -P source_date_epoch_test.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../../packaging/source_date_epoch.cmake")

set(failures 0)
function(expect what expected actual)
    if(actual STREQUAL expected)
        message(STATUS "${what}: ${actual}")
    else()
        message(SEND_ERROR "${what}: expected '${expected}', got '${actual}'")
        math(EXPR count "${failures} + 1")
        set(failures ${count} PARENT_SCOPE)
    endif()
endfunction()
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed: ${error}")
    endif()
endfunction()

# Dates on either side of 1970, of leap days and of century years that are and are not
# leap years.
foreach(date 1970-01-01 1969-07-20 1999-12-31 2000-02-29 2000-03-01 2024-02-29 2026-12-18
             2100-02-28 2100-03-01)
    execute_process(COMMAND date -u -d "${date}" +%s OUTPUT_VARIABLE reference
        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    kelvarin_unix_time(seconds "${date}")
    expect("${date} in seconds" "${reference}" "${seconds}")
endforeach()

string(RANDOM LENGTH 8 tag)
set(work "$ENV{TMPDIR}")
if(NOT work)
    set(work /tmp)
endif()
set(work "${work}/kelvarin-source-date-epoch-${tag}")
file(MAKE_DIRECTORY "${work}/checkout/src" "${work}/unpacked")
unset(ENV{SOURCE_DATE_EPOCH})

# A checkout of two commits: the later one's time counts.
set(git git -C "${work}/checkout" -c user.name=Tester -c user.email=tester@kelvarin.invalid
    -c commit.gpgsign=false)
run(${git} init -q)
foreach(commit_time 1600000000 1650000000)
    run(${CMAKE_COMMAND} -E env "GIT_COMMITTER_DATE=@${commit_time} +0000"
        ${git} commit -q --allow-empty -m "at ${commit_time}")
endforeach()
execute_process(COMMAND git -C "${work}/checkout" rev-parse HEAD OUTPUT_VARIABLE head
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

kelvarin_unix_time(release_time 2024-02-29)
set(cases
    "checkout" "1650000000" "the last commit, ${head}"
    "checkout/src" "${release_time}" "the release date, 2024-02-29"
    "unpacked" "${release_time}" "the release date, 2024-02-29")
while(cases)
    list(POP_FRONT cases folder expected_time expected_origin)
    kelvarin_source_date_epoch(epoch origin "${work}/${folder}" 2024-02-29)
    expect("time of sources in ${folder}" "${expected_time}" "${epoch}")
    expect("origin of that time" "${expected_origin}" "${origin}")
endwhile()

# A time given by whoever builds comes first, even over a commit.
set(ENV{SOURCE_DATE_EPOCH} 1234567890)
kelvarin_source_date_epoch(epoch origin "${work}/checkout" 2024-02-29)
expect("time with SOURCE_DATE_EPOCH set" "1234567890" "${epoch}")
expect("origin of that time" "SOURCE_DATE_EPOCH" "${origin}")

file(REMOVE_RECURSE "${work}")
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} of the checks above failed")
endif()
