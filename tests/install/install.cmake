# SPDX-License-Identifier: MIT
# Checks of installing: `cmake --install` into a temporary prefix, the manual
# page, and the Debian package made by cpack. The scripts skip (status 77)
# when groff or dpkg-deb is missing.
set(manual_page ${PROJECT_SOURCE_DIR}/doc/aufgaben-generator.1)

add_test(NAME install.prefix
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/check_install.sh
                 ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${manual_page})
add_test(NAME install.manual_page
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/check_manual.sh
                 ${manual_page} $<TARGET_FILE:aufgaben-generator> ${PROJECT_VERSION})
add_test(NAME install.debian_package
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/check_package.sh
                 ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR})
set_tests_properties(install.manual_page install.debian_package PROPERTIES SKIP_RETURN_CODE 77)
# Both install the build and write its install_manifest.txt.
set_tests_properties(install.prefix install.debian_package PROPERTIES RESOURCE_LOCK aufgaben_install)
