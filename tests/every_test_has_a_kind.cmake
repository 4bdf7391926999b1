# SPDX-License-Identifier: MIT
# cmake -DCTEST=... -DBUILD_DIR=... -P every_test_has_a_kind.cmake
# Fails naming every CTest test of the build that does not carry exactly one label of a
# kind (tests/CMakeLists.txt), as ctest itself lists the tests and their properties, so
# that `ctest -L KIND` leaves no test out.
cmake_minimum_required(VERSION 3.25)
set(kinds unit values soak packaging e2e fuzz)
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

set(without_kind "")
foreach(test RANGE ${last_test})
    string(JSON name GET "${listing}" tests ${test} name)
    set(test_kinds "")
    string(JSON property_count ERROR_VARIABLE no_properties
        LENGTH "${listing}" tests ${test} properties)
    if(NOT no_properties AND property_count GREATER 0)
        math(EXPR last_property "${property_count} - 1")
        foreach(property RANGE ${last_property})
            string(JSON property_name GET "${listing}" tests ${test} properties ${property} name)
            if(property_name STREQUAL "LABELS")
                string(JSON label_count LENGTH "${listing}" tests ${test} properties ${property} value)
                math(EXPR last_label "${label_count} - 1")
                foreach(label RANGE ${last_label})
                    string(JSON value GET "${listing}" tests ${test} properties ${property} value ${label})
                    if(value IN_LIST kinds)
                        list(APPEND test_kinds ${value})
                    endif()
                endforeach()
            endif()
        endforeach()
    endif()
    list(LENGTH test_kinds kind_count)
    if(NOT kind_count EQUAL 1)
        list(APPEND without_kind "${name} (${test_kinds})")
    endif()
endforeach()

if(without_kind)
    list(JOIN without_kind "\n  " names)
    message(FATAL_ERROR "These tests do not carry exactly one of the labels ${kinds}:\n  ${names}")
endif()
