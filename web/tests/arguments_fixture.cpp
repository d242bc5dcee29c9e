// SPDX-License-Identifier: MIT
// A program for the tests of web/worker.js, run as the page runs a program
// with a command line: it writes each argument on a line of its own to
// standard output and "Fehler: " and the arguments on one line to standard
// error. Then, with "exit" and a number as its first two arguments, it ends
// through endProcess with that status; with a number first, main returns
// it; else it returns 0.
#include "platform.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

int main(int argc, char **argv) {
  for (int at = 1; at < argc; ++at) {
    writeOutput(kStandardOutput, argv[at], std::strlen(argv[at]));
    writeOutput(kStandardOutput, "\n", 1);
  }
  writeError("Fehler:");
  for (int at = 1; at < argc; ++at) {
    writeError(" ");
    writeError(argv[at]);
  }
  writeError("\n");
  if (argc > 2 && std::string_view(argv[1]) == "exit")
    endProcess(std::atoi(argv[2]));
  return argc > 1 ? std::atoi(argv[1]) : 0;
}
