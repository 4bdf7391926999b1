# SPDX-License-Identifier: MIT
# Writing the metadata's values in the forms that the package's files want.

# kelvarin_rfc2822_date(OUTPUT YEAR ISO_DATE): the date as a Debian changelog writes it,
# its day of the week by Zeller's congruence; YEAR receives the year.
function(kelvarin_rfc2822_date output year_output iso_date)
    if(NOT iso_date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "A date must be YYYY-MM-DD: ${iso_date}")
    endif()
    set(year ${CMAKE_MATCH_1})
    math(EXPR month "1${CMAKE_MATCH_2} - 100")
    math(EXPR day "1${CMAKE_MATCH_3} - 100")
    set(zeller_month ${month})
    set(zeller_year ${year})
    if(month LESS 3)
        math(EXPR zeller_month "${month} + 12")
        math(EXPR zeller_year "${year} - 1")
    endif()
    math(EXPR weekday "(${day} + 13 * (${zeller_month} + 1) / 5 + ${zeller_year} \
        + ${zeller_year} / 4 - ${zeller_year} / 100 + ${zeller_year} / 400) % 7")
    set(weekdays Sat Sun Mon Tue Wed Thu Fri)
    list(GET weekdays ${weekday} weekday_name)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    math(EXPR month_index "${month} - 1")
    list(GET months ${month_index} month_name)
    set(${output} "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${year} 00:00:00 +0000"
        PARENT_SCOPE)
    set(${year_output} ${year} PARENT_SCOPE)
endfunction()

# kelvarin_json_object(OUTPUT KEY VALUE...): a one-line JSON object of text members.
# The values hold no quote, backslash or semicolon.
function(kelvarin_json_object output)
    set(members "")
    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs key value)
        list(APPEND members "\"${key}\":\"${value}\"")
    endwhile()
    list(JOIN members "," joined)
    set(${output} "{${joined}}" PARENT_SCOPE)
endfunction()

# kelvarin_wrap(OUTPUT WIDTH TEXT): the text broken at spaces into lines of at most WIDTH
# characters (a longer word keeps a line of its own).
function(kelvarin_wrap output width text)
    string(REPLACE " " ";" words "${text}")
    set(wrapped "")
    set(line "")
    foreach(word IN LISTS words)
        string(LENGTH "${line} ${word}" length)
        if(line STREQUAL "")
            set(line "${word}")
        elseif(length GREATER width)
            string(APPEND wrapped "${line}\n")
            set(line "${word}")
        else()
            string(APPEND line " ${word}")
        endif()
    endforeach()
    set(${output} "${wrapped}${line}" PARENT_SCOPE)
endfunction()
