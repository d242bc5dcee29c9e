# SPDX-License-Identifier: MIT
# The web page, aufgaben-generator.html, for the packages: built with
# emscripten in a folder of its own (web/CMakeLists.txt), and installed
# from there. It is the same file for every system, so the builds for
# other systems may share one folder: the test suites point theirs at the
# native build's.
#
#   install_web_page(DESTINATION COMPONENT)   builds and installs the page
#                                             when that component is
#                                             installed, as cpack does
include_guard(GLOBAL)

set(AUFGABEN_WEB_BUILD ${PROJECT_BINARY_DIR}/web
    CACHE PATH "Where the web page for the packages is built with emscripten")
find_program(AUFGABEN_EMCMAKE emcmake)
mark_as_advanced(AUFGABEN_EMCMAKE)

# Takes where the page goes and the component it belongs to; builds it at
# install time, or stops the install, and with it cpack, with what to do.
function(install_web_page destination component)
  set(page ${AUFGABEN_WEB_BUILD}/aufgaben-generator.html)
  install(CODE "
    if(NOT EXISTS \"${AUFGABEN_EMCMAKE}\")
      message(FATAL_ERROR \"The package holds the web page, and the web page needs \"
        \"emscripten to be built (Debian: apt-get install emscripten). No package is \"
        \"made without it.\")
    endif()
    execute_process(COMMAND \"${AUFGABEN_EMCMAKE}\" \"${CMAKE_COMMAND}\" -S \"${PROJECT_SOURCE_DIR}\"
                            -B \"${AUFGABEN_WEB_BUILD}\" -DCMAKE_BUILD_TYPE=Release
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${AUFGABEN_WEB_BUILD}\" --target page -j2
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)"
    COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${page} DESTINATION ${destination} COMPONENT ${component} EXCLUDE_FROM_ALL)
endfunction()
