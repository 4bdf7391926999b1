# SPDX-License-Identifier: MIT
# cmake -DCTEST=... -DBUILD_DIR=... -P every_test_has_a_timeout.cmake
# Fails naming every CTest test of the build that has no TIMEOUT, as ctest itself lists
# the tests and their properties, so that a hanging test can never stall the run.
execute_process(COMMAND ${CTEST} --show-only=json-v1 --test-dir ${BUILD_DIR}
    OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
    message(FATAL_ERROR "ctest could not list the tests of ${BUILD_DIR}")
endif()

string(JSON last_test ERROR_VARIABLE no_tests LENGTH "${listing}" tests)
if(no_tests OR last_test EQUAL 0)
    message(FATAL_ERROR "ctest listed no tests in ${BUILD_DIR}")
endif()
math(EXPR last_test "${last_test} - 1")

set(without_timeout "")
foreach(test RANGE ${last_test})
    string(JSON name GET "${listing}" tests ${test} name)
    set(timeout "")
    string(JSON property_count ERROR_VARIABLE no_properties
        LENGTH "${listing}" tests ${test} properties)
    if(NOT no_properties AND property_count GREATER 0)
        math(EXPR last_property "${property_count} - 1")
        foreach(property RANGE ${last_property})
            string(JSON property_name GET "${listing}" tests ${test} properties ${property} name)
            if(property_name STREQUAL "TIMEOUT")
                string(JSON timeout GET "${listing}" tests ${test} properties ${property} value)
            endif()
        endforeach()
    endif()
    if(NOT timeout GREATER 0)
        list(APPEND without_timeout "${name}")
    endif()
endforeach()

if(without_timeout)
    list(JOIN without_timeout "\n  " names)
    message(FATAL_ERROR "These tests have no TIMEOUT:\n  ${names}")
endif()
