# SPDX-License-Identifier: MIT
# Checks of installing: `cmake --install` into a temporary prefix, the two
# manual pages, and the Debian package made by cpack. The scripts skip
# (status 77) when groff or dpkg-deb is missing.
#
# A cross build checks only its package, with the program run under the
# emulator: the install rules and the manual pages are the same files in
# every build, and the native build checks them.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME install.prefix
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/check_install.sh
                   ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})

  # Takes a program, a language, its page and the names of its sections.
  function(add_manual_page_test program language page)
    add_test(NAME install.manual_page.${program}.${language}
             COMMAND sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_manual.sh
                     ${PROJECT_SOURCE_DIR}/${page} $<TARGET_FILE:${program}>
                     ${PROJECT_VERSION} ${ARGN})
    set_tests_properties(install.manual_page.${program}.${language} PROPERTIES
                         SKIP_RETURN_CODE 77)
  endfunction()
  add_manual_page_test(aufgaben-generator en doc/aufgaben-generator.1
                       NAME SYNOPSIS DESCRIPTION "DIALOG AND BOUNDS" EXAMPLES "EXIT STATUS" NOTES)
  add_manual_page_test(aufgaben-generator de doc/de/aufgaben-generator.1
                       NAME SYNOPSIS BESCHREIBUNG "DIALOG UND GRENZEN" BEISPIELE EXIT-STATUS HINWEISE)
  add_manual_page_test(aufgaben-blatt en doc/aufgaben-blatt.1
                       NAME SYNOPSIS DESCRIPTION OPTIONS MOODLE EXAMPLES DIAGNOSTICS "EXIT STATUS")
  add_manual_page_test(aufgaben-blatt de doc/de/aufgaben-blatt.1
                       NAME SYNOPSIS BESCHREIBUNG OPTIONEN MOODLE BEISPIELE DIAGNOSE EXIT-STATUS)
endif()

# What the packed program must show besides: no path of the build (but the
# sanitizers record the source paths), and hardening where the build has it.
set(program_checks)
if(NOT AUFGABEN_SANITIZE)
  list(APPEND program_checks no-build-path)
endif()
if(AUFGABEN_HARDENED)
  list(APPEND program_checks hardened)
endif()
# A cross build names its library packages itself (see DebianPackage.cmake).
if(CMAKE_CROSSCOMPILING)
  list(APPEND program_checks depends)
endif()
add_test(NAME install.debian_package
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/check_package.sh
                 ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR}
                 ${program_checks})
set_tests_properties(install.debian_package PROPERTIES SKIP_RETURN_CODE 77)
if(CMAKE_CROSSCOMPILING)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
  set_tests_properties(install.debian_package PROPERTIES ENVIRONMENT
    "DEB_HOST_ARCH=${CPACK_DEBIAN_PACKAGE_ARCHITECTURE};AUFGABEN_EMULATOR=${emulator}")
else()
  # Both install the build and write its install_manifest.txt.
  set_tests_properties(install.prefix install.debian_package PROPERTIES
    RESOURCE_LOCK aufgaben_install)
endif()
