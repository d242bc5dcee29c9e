# SPDX-License-Identifier: MIT
# GoogleTest for the cross builds (Windows, arm64), compiled with the cross
# compiler from Debian's sources (package googletest, /usr/src/googletest):
# the libraries of libgtest-dev are built for this machine. Gives the targets
# GTest::gtest and GTest::gtest_main, as find_package(GTest) does.
set(AUFGABEN_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest sources, compiled for the cross build")
set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
add_subdirectory(${AUFGABEN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The tests are listed when ctest runs them, under the emulator (wine or
# qemu-user), so building needs none.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# GCC 12 for aarch64 reports a false -Wrestrict in gtest.cc (an inlined
# std::string insert); the warning is GoogleTest's, not the project's.
target_compile_options(gtest PRIVATE -Wno-restrict)
