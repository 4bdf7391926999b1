# SPDX-License-Identifier: MIT
# cmake -DCTEST=... -DBUILD_DIR=... -P every_test_has_a_timeout.cmake
# Fails naming every CTest test of the build that has no TIMEOUT, as ctest itself lists
# the tests and their properties, so that a hanging test can never stall the run.
include(${CMAKE_CURRENT_LIST_DIR}/ctest_listing.cmake)
kelvarin_list_tests(listing last_test)

set(without_timeout "")
foreach(test RANGE ${last_test})
    string(JSON name GET "${listing}" tests ${test} name)
    kelvarin_test_property("${listing}" ${test} TIMEOUT timeout)
    if(NOT timeout GREATER 0)
        list(APPEND without_timeout "${name}")
    endif()
endforeach()

if(without_timeout)
    list(JOIN without_timeout "\n  " names)
    message(FATAL_ERROR "These tests have no TIMEOUT:\n  ${names}")
endif()
