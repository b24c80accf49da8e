# movarel_add_test(<name> SOURCES <files...> LIBRARIES <targets...> [QT] [TIMEOUT <seconds>]
#                  [PICTURE_RATIOS])
# One GoogleTest executable; each of its tests becomes a CTest test with its own environment.
# QT gives it a main that starts a QApplication on the offscreen platform. PICTURE_RATIOS runs its
# tests once more at each high-density device pixel ratio (1.25, 1.5, 2), suffixed "@1.25"...
function(movarel_add_test name)
    cmake_parse_arguments(ARG "QT;PICTURE_RATIOS" "TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} movarel_flags GTest::gtest)
    if(ARG_QT)
        target_link_libraries(${name} PRIVATE movarel_qt_test_main)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    set(environment "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8"
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${ARG_TIMEOUT})
    if(ARG_PICTURE_RATIOS)
        foreach(ratio 1.25 1.5 2)
            gtest_discover_tests(${name}
                DISCOVERY_MODE PRE_TEST
                DISCOVERY_TIMEOUT 60
                TEST_SUFFIX "@${ratio}"
                PROPERTIES ENVIRONMENT "${environment};MOVAREL_TEST_DPR=${ratio}"
                           TIMEOUT ${ARG_TIMEOUT})
        endforeach()
    endif()
endfunction()
