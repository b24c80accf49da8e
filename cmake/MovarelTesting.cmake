# SPDX-License-Identifier: GPL-3.0-or-later
# movarel_add_test(<name> SOURCES <files...> LIBRARIES <targets...> [QT] [TIMEOUT <seconds>]
#                  [PREFIX <text>])
# One GoogleTest executable; each of its tests becomes a CTest test with its own environment.
# QT gives it a main that starts a QApplication on the offscreen platform; without the desktop
# build there is no Qt, and such a test is left out. PREFIX goes before every CTest name, for a
# source built twice.
# The environment every test runs in: no display, a fixed C library locale, and the sanitizers'
# settings (ignored by builds without them).
set(MOVAREL_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

function(movarel_add_test name)
    cmake_parse_arguments(ARG "QT" "TIMEOUT;PREFIX" "SOURCES;LIBRARIES" ${ARGN})
    if(ARG_QT AND NOT MOVAREL_DESKTOP)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE
        ${ARG_LIBRARIES} movarel_flags movarel_node_program GTest::gtest)
    if(ARG_QT)
        target_link_libraries(${name} PRIVATE movarel_qt_test_main)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    gtest_discover_tests(${name}
        TEST_PREFIX "${ARG_PREFIX}"
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${MOVAREL_TEST_ENVIRONMENT}" TIMEOUT ${ARG_TIMEOUT})
endfunction()
