# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DTOOL=<program> -DEXPECTED=<file> -P compare_output.cmake: the program's output must
# equal the file.
execute_process(COMMAND ${TOOL} OUTPUT_VARIABLE actual RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} failed: ${status}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${EXPECTED} is out of date; write it again with:\n  ${TOOL} > ${EXPECTED}")
endif()
