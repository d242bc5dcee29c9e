// SPDX-License-Identifier: MIT
// Aufgaben-Generator: exercises with solutions on dividing a segment in
// space into equal parts, every one within two bounds, one after another.
#include "console.h"
#include "dialog.h"

#include <csignal>
#include <unistd.h>

int main() {
  // A reader that goes away shows up as a failed write, which ends the run.
  std::signal(SIGPIPE, SIG_IGN);
  static Console console;
  openConsole(console, STDIN_FILENO, STDOUT_FILENO);
  SearchBounds bounds;
  if (askBounds(console, bounds))
    showExercises(console, bounds);
  flushOutput(console.out);
  return 0;
}
