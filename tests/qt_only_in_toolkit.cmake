# SPDX-License-Identifier: MIT
# Fails on any Qt include in the window's code or in the run-time services, and on any of
# the toolkit side's headers there: only runtime/toolkit/ (form/, boxes/, fonts/,
# session/, accessibility/ and the few files beside them) speaks to the toolkit.
#   cmake -DSOURCE_DIR=... -P qt_only_in_toolkit.cmake
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/app/* ${SOURCE_DIR}/functions/* ${SOURCE_DIR}/runtime/*)
set(offending "")
foreach(source IN LISTS sources)
    if(source MATCHES "^runtime/toolkit/")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} includes
         REGEX "^[ \t]*#[ \t]*include[ \t]*(<Q|\"runtime/toolkit/)")
    if(includes)
        list(APPEND offending "${source}: ${includes}")
    endif()
endforeach()
if(offending)
    list(JOIN offending "\n" offending)
    message(FATAL_ERROR "Qt or the toolkit side included outside runtime/toolkit/:\n${offending}")
endif()
