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

# kelvarin_unix_time(OUTPUT ISO_DATE): the seconds from 1970-01-01 to that day's 00:00:00
# UTC (years 0001 on), counted in the Gregorian calendar's 400-year cycles from 0000-03-01.
function(kelvarin_unix_time output iso_date)
    if(NOT iso_date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "A date must be YYYY-MM-DD: ${iso_date}")
    endif()
    math(EXPR year "1${CMAKE_MATCH_1} - 10000")
    math(EXPR month "1${CMAKE_MATCH_2} - 100")
    math(EXPR day "1${CMAKE_MATCH_3} - 100")
    # Years begin in March, so that a leap day is the last day of its year.
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 \
        + ${day_of_year}")
    # 719468 days lie between 0000-03-01 and 1970-01-01.
    math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
    math(EXPR seconds "${days} * 86400")
    set(${output} ${seconds} PARENT_SCOPE)
endfunction()
