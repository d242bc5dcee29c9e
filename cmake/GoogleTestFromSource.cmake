# SPDX-License-Identifier: MIT
# GoogleTest for the Windows cross build, compiled with the cross compiler
# from Debian's sources (package googletest, /usr/src/googletest): the
# libraries of libgtest-dev are built for Linux. Gives the targets
# GTest::gtest and GTest::gtest_main, as find_package(GTest) does.
set(AUFGABEN_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest sources, compiled for the cross build")
set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
add_subdirectory(${AUFGABEN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The tests are listed when ctest runs them, under wine, so building needs
# no wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
