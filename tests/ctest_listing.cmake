# SPDX-License-Identifier: MIT
# The build's tests as ctest itself lists them (--show-only=json-v1), for the checks that
# hold of every test.
#   kelvarin_list_tests(LISTING LAST): LISTING is ctest's listing of BUILD_DIR, LAST the
#       index of its last test.
#   kelvarin_test_property(LISTING INDEX NAME OUT): OUT is the value of the test's
#       property NAME (JSON text for a list), empty where the test has none.
function(kelvarin_list_tests listing_var last_var)
    execute_process(COMMAND ${CTEST} --show-only=json-v1 --test-dir ${BUILD_DIR}
        OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
    if(NOT listed EQUAL 0)
        message(FATAL_ERROR "ctest could not list the tests of ${BUILD_DIR}")
    endif()
    string(JSON count ERROR_VARIABLE no_tests LENGTH "${listing}" tests)
    if(no_tests OR count EQUAL 0)
        message(FATAL_ERROR "ctest listed no tests in ${BUILD_DIR}")
    endif()
    math(EXPR last "${count} - 1")
    set(${listing_var} "${listing}" PARENT_SCOPE)
    set(${last_var} ${last} PARENT_SCOPE)
endfunction()

function(kelvarin_test_property listing test wanted out_var)
    set(found "")
    string(JSON count ERROR_VARIABLE no_properties LENGTH "${listing}" tests ${test} properties)
    if(NOT no_properties AND count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(property RANGE ${last})
            string(JSON name GET "${listing}" tests ${test} properties ${property} name)
            if(name STREQUAL wanted)
                string(JSON found GET "${listing}" tests ${test} properties ${property} value)
            endif()
        endforeach()
    endif()
    set(${out_var} "${found}" PARENT_SCOPE)
endfunction()
