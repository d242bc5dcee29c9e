# SPDX-License-Identifier: MIT
# Checks the Windows ZIP: makes it with cpack into a folder of its own,
# unpacks it and looks at what it holds. Run with cmake -P and
#   -DCPACK=<cpack> -DBUILD=<cross build> -DWORK=<empty folder>
#   -DVERSION=<version> -DLICENSE=<the licence> -DOBJDUMP=<objdump>
#   -DEMULATOR=<runs a Windows program, here wine>

function(fail what)
  message(FATAL_ERROR "${what}")
endfunction()

file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CPACK} -G ZIP -B ${WORK} WORKING_DIRECTORY ${BUILD}
                OUTPUT_QUIET RESULT_VARIABLE status)
set(zip ${WORK}/aufgaben-generator-${VERSION}-win64.zip)
if(NOT status EQUAL 0 OR NOT EXISTS ${zip})
  fail("cpack made no ${zip}")
endif()

# The five files, with no folder around them.
file(ARCHIVE_EXTRACT INPUT ${zip} DESTINATION ${WORK}/unpacked)
file(GLOB_RECURSE names LIST_DIRECTORIES true RELATIVE ${WORK}/unpacked ${WORK}/unpacked/*)
list(SORT names)
if(NOT names STREQUAL
   "LICENSE;LIESMICH.txt;aufgaben-blatt.exe;aufgaben-generator.exe;aufgaben-generator.html")
  fail("the ZIP holds: ${names}")
endif()

# Takes a file of the ZIP; fails unless it is printable ASCII with each line
# ended by CR LF, and sets text in the caller to it with plain line breaks.
function(read_windows_text name)
  file(READ ${WORK}/unpacked/${name} hex HEX)
  string(REGEX MATCHALL ".." bytes "${hex}")
  set(previous "")
  foreach(byte IN LISTS bytes)
    if(byte STREQUAL "0a" AND NOT previous STREQUAL "0d")
      fail("${name}: a line break without CR")
    elseif(previous STREQUAL "0d" AND NOT byte STREQUAL "0a")
      fail("${name}: a CR without line break")
    elseif(NOT byte MATCHES "^(0a|0d|[2-7][0-9a-f])$" OR byte STREQUAL "7f")
      fail("${name}: byte 0x${byte} is no printable ASCII")
    endif()
    set(previous ${byte})
  endforeach()
  if(NOT hex MATCHES "0d0a$")
    fail("${name} does not end with CR LF")
  endif()
  file(READ ${WORK}/unpacked/${name} content)
  string(REPLACE "\r\n" "\n" content "${content}")
  set(text "${content}" PARENT_SCOPE)
endfunction()

# LICENSE: the licence, in CR LF.
read_windows_text(LICENSE)
file(READ ${LICENSE} expected)
if(NOT text STREQUAL expected)
  fail("LICENSE differs from ${LICENSE}")
endif()

# LIESMICH.txt: in CR LF, with the version.
read_windows_text(LIESMICH.txt)
string(FIND "${text}" "Aufgaben-Generator ${VERSION} " at)
if(at EQUAL -1)
  fail("LIESMICH.txt does not name version ${VERSION}")
endif()

# The programs need no DLL but Windows' own.
foreach(program aufgaben-generator.exe aufgaben-blatt.exe)
  execute_process(COMMAND ${OBJDUMP} -p ${WORK}/unpacked/${program}
                  OUTPUT_VARIABLE headers RESULT_VARIABLE status)
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  if(NOT status EQUAL 0 OR NOT imports STREQUAL "DLL Name: KERNEL32.dll;DLL Name: msvcrt.dll")
    fail("${program} imports: ${imports}")
  endif()
endforeach()

# The page is the page that every system gets, whole.
file(READ ${WORK}/unpacked/aufgaben-generator.html page)
if(NOT page MATCHES "^<!DOCTYPE html>\n" OR NOT page MATCHES "</html>\n$")
  fail("aufgaben-generator.html in the ZIP is not a whole page")
endif()

# And it runs: a whole default worksheet, in CR LF (read as bytes, since
# execute_process and file(READ) as text drop the CRs).
file(WRITE ${WORK}/answer "n")
execute_process(COMMAND ${EMULATOR} ${WORK}/unpacked/aufgaben-generator.exe
                INPUT_FILE ${WORK}/answer OUTPUT_FILE ${WORK}/output RESULT_VARIABLE status)
file(READ ${WORK}/output output HEX)
string(HEX "Es gibt 4896 Aufgaben zum Ueben" count)
if(NOT status EQUAL 0 OR NOT output MATCHES "0d0a${count}0d0a")
  fail("aufgaben-generator.exe from the ZIP: status ${status}")
endif()

# aufgaben-blatt runs from it too, and writes its sheet in CR LF.
execute_process(COMMAND ${EMULATOR} ${WORK}/unpacked/aufgaben-blatt.exe --von -3 --bis 3 --folge liste
                OUTPUT_FILE ${WORK}/sheet RESULT_VARIABLE status)
file(READ ${WORK}/sheet sheet HEX)
string(HEX "Nr. 1 (Aufgabe 1)" first)
if(NOT status EQUAL 0 OR NOT sheet MATCHES "0d0a${first}0d0a")
  fail("aufgaben-blatt.exe from the ZIP: status ${status}")
endif()
