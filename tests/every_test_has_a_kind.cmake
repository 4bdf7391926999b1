# SPDX-License-Identifier: MIT
# cmake -DCTEST=... -DBUILD_DIR=... -P every_test_has_a_kind.cmake
# Fails naming every CTest test of the build that does not carry exactly one label of a
# kind (tests/CMakeLists.txt), as ctest itself lists the tests and their properties, so
# that `ctest -L KIND` leaves no test out.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ctest_listing.cmake)
set(kinds unit values soak packaging e2e fuzz)
kelvarin_list_tests(listing last_test)

set(without_kind "")
foreach(test RANGE ${last_test})
    string(JSON name GET "${listing}" tests ${test} name)
    kelvarin_test_property("${listing}" ${test} LABELS labels)
    set(test_kinds "")
    if(labels)
        string(JSON label_count LENGTH "${labels}")
        if(label_count GREATER 0)
            math(EXPR last_label "${label_count} - 1")
            foreach(label RANGE ${last_label})
                string(JSON value GET "${labels}" ${label})
                if(value IN_LIST kinds)
                    list(APPEND test_kinds ${value})
                endif()
            endforeach()
        endif()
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
