// SPDX-License-Identifier: MIT
#include "failure.h"

#include "platform.h"

#include <cerrno>

namespace {

// Stays empty until nameProgram is called; a message before that would begin with ": ".
const char *programName = "";

constexpr std::string_view kWriteFailure = "Schreibfehler: ";

// The reasons a write fails in practice, in the programs' German.
constexpr struct {
  int error;
  std::string_view reason;
} kReasons[] = {
    {ENOSPC, "kein Platz mehr auf dem Datentraeger"},
    {EFBIG, "die Datei darf nicht weiter wachsen"},
    {EIO, "Ein-/Ausgabefehler des Geraets"},
    {EBADF, "die Ausgabe ist geschlossen oder nicht zum Schreiben offen"},
    {EINVAL, "die Ausgabe nimmt keine Daten an"},
    {EACCES, "keine Berechtigung zum Schreiben"},
};
// "Systemfehler %d", for any other errno.
constexpr std::string_view kOtherReason = "Systemfehler ";

} // namespace

void nameProgram(const char *name) {
  programName = name;
}

void endWithError(int status, std::string_view message) {
  // The line is put together first so that writeError gets it in one call, not in pieces.
  std::string line = programName;
  line += ": ";
  line += message;
  line += '\n';
  writeError(line);
  // Ends in _exit, so no destructors or atexit handlers run and output still buffered by the
  // program is lost.
  endProcess(status);
}

std::string failureReason(int error) {
  // An errno without an entry falls through to its bare number, as in "Systemfehler 2" for 2.
  for (const auto &known : kReasons) {
    if (known.error == error)
      return std::string(known.reason);
  }
  return std::string(kOtherReason) + std::to_string(error);
}

void endOnWriteFailure(int failure) {
  // Tested before failureReason, because kReaderGone is writeOutput's own marker and has no entry
  // in kReasons.
  if (failure == kReaderGone)
    endProcess(0);
  endWithError(1, std::string(kWriteFailure) + failureReason(failure));
}
