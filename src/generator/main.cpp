// SPDX-License-Identifier: MIT
// Aufgaben-Generator: exercises with solutions on dividing a segment in
// space into equal parts, every one within two bounds, one after another.
#include "console.h"
#include "dialog.h"
#include "failure.h"
#include "platform.h"

int main() {
  nameProgram("aufgaben-generator");
  prepareStandardStreams();
  static Console console;
  openConsole(console, kStandardInput, kStandardOutput);
  SearchBounds bounds;
  if (askBounds(console, bounds))
    showExercises(console, bounds);
  flushOutput(console.out);
  return 0;
}
