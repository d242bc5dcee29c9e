# SPDX-License-Identifier: MIT
# The Windows package: a ZIP that holds the two programs, the web page, the
# licence and a German LIESMICH.txt side by side, with no folder around
# them.
#
#   cd build-windows && cpack -G ZIP   makes aufgaben-generator-<version>-win64.zip
install(TARGETS aufgaben-generator aufgaben-blatt RUNTIME DESTINATION .)
include(${CMAKE_CURRENT_LIST_DIR}/WebPage.cmake)
install_web_page(. page)
set(CPACK_INSTALL_CMAKE_PROJECTS
    ${PROJECT_BINARY_DIR} ${PROJECT_NAME} ALL /
    ${PROJECT_BINARY_DIR} ${PROJECT_NAME} page /)
# The texts with Windows line breaks, CR LF, for Notepad and `type`.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/doc/LIESMICH.txt.in ${PROJECT_BINARY_DIR}/LIESMICH.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LIESMICH.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
