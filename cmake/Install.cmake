# SPDX-License-Identifier: MIT
# Installation and packaging.
#
#   cmake --install build --prefix P   installs P/bin/aufgaben-generator and
#                                      P/bin/aufgaben-blatt, their English
#                                      manual pages in P/share/man/man1 and the
#                                      German ones in P/share/man/de/man1
#   cd build && cpack -G DEB           makes aufgaben-generator_<version>_<arch>.deb
#                                      (on Linux; see DebianPackage.cmake)
include_guard(GLOBAL)

# Windows gets a ZIP instead, made by rules of its own.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackage.cmake)
  include(CPack)
  return()
endif()

include(GNUInstallDirs)

# Folders made by the install get the usual permissions, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS aufgaben-generator aufgaben-blatt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/doc/aufgaben-generator.1 ${PROJECT_SOURCE_DIR}/doc/aufgaben-blatt.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/doc/de/aufgaben-generator.1
              ${PROJECT_SOURCE_DIR}/doc/de/aufgaben-blatt.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME aufgaben-generator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Aufgaben-Generator Team")
set(CPACK_PACKAGE_CONTACT "Aufgaben-Generator Team <aufgaben-generator@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "exercises with solutions on dividing a segment in space into equal parts")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(${CMAKE_CURRENT_LIST_DIR}/DebianPackage.cmake)
endif()

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/[.]git/" "/build[^/]*/")

include(CPack)
