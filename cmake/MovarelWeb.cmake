# SPDX-License-Identifier: GPL-3.0-or-later
# The WebAssembly build with Debian's emscripten (3.1.6), configured by emcmake. Its programs run
# under node: CTest starts them through the emulator, with node's own fetch turned off because it
# breaks this emscripten's loader of the .wasm file.
find_program(MOVAREL_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${MOVAREL_NODE};--no-experimental-fetch"
    CACHE STRING "How the build's programs are started" FORCE)

# The linker's JavaScript optimiser needs Debian's acorn, which node finds only through NODE_PATH.
set(MOVAREL_NODE_PATH /usr/share/nodejs CACHE PATH "Where node finds the acorn package")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK
    "${CMAKE_COMMAND} -E env NODE_PATH=${MOVAREL_NODE_PATH}")

# The sweeps and the determinism walk keep more than the initial 16 MiB.
target_link_options(movarel_flags INTERFACE -sALLOW_MEMORY_GROWTH=1)
# Programs that only ever run under node (tests, benchmarks, tools) see the real file system, as
# the desktop ones do.
target_link_options(movarel_node_program INTERFACE -sNODERAWFS=1)

# GoogleTest from Debian's sources (package googletest), built without threads: this build of
# the C library has none.
macro(movarel_web_googletest)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(MOVAREL_GOOGLETEST_SOURCE /usr/src/googletest/googletest
        CACHE PATH "GoogleTest's sources, for the web build")
    add_subdirectory(${MOVAREL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endmacro()
