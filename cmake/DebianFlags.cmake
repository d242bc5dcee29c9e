# SPDX-License-Identifier: MIT
# The compiler and linker flags Debian builds its own packages with: no
# build path in what is compiled (with any compiler that can), and
# hardening (on Linux). Included before the targets are defined.
include_guard(GLOBAL)

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# Source paths as the compiler records them (in __FILE__ and in debug
# information) are relative to the source folder, so that the same sources
# in another folder give the same binary.
check_cxx_compiler_flag("-ffile-prefix-map=/a=b" AUFGABEN_HAVE_FILE_PREFIX_MAP)
if(AUFGABEN_HAVE_FILE_PREFIX_MAP)
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
endif()

# Hardening: stack protector, fortified C library calls, stack clash and
# control flow protection, a position-independent executable, and
# relocations made read-only after immediate binding at start-up. Only on
# Linux, so not when cross-compiling for Windows or building the web page,
# and not under the sanitizers, which do their own checking. Each flag is
# used where the compiler or linker supports it.
option(AUFGABEN_HARDEN "Build with Debian's hardening flags (Linux only)" ON)
if(AUFGABEN_HARDEN AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT AUFGABEN_SANITIZE
   AND NOT AUFGABEN_FUZZ)
  foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "AUFGABEN_HAVE${flag}" have)
    check_cxx_compiler_flag(${flag} ${have})
    if(${have})
      add_compile_options(${flag})
    endif()
  endforeach()
  # Fortification needs the optimiser, so not in Debug builds. A compiler
  # that sets its own level gets Debian's.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>"
                      "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")

  # Every object is compiled for a position-independent executable, also
  # those of the static library: CMake's POSITION_INDEPENDENT_CODE would
  # give those -fPIC, which calls the library's own functions through the
  # PLT instead of inlining them.
  check_cxx_compiler_flag(-fPIE AUFGABEN_HAVE_FPIE)
  check_linker_flag(CXX -pie AUFGABEN_HAVE_PIE)
  if(AUFGABEN_HAVE_FPIE AND AUFGABEN_HAVE_PIE)
    add_compile_options(-fPIE)
    add_link_options(-pie)
  endif()

  check_linker_flag(CXX "-Wl,-z,relro,-z,now" AUFGABEN_HAVE_RELRO_NOW)
  if(AUFGABEN_HAVE_RELRO_NOW)
    add_link_options("-Wl,-z,relro,-z,now")
  endif()
  set(AUFGABEN_HARDENED ON)
endif()
