// SPDX-License-Identifier: MIT
#include "failure.h"

#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace {

const char *programName = "";

// The width of the line left open on standard error, 0 when none is.
size_t openLineWidth = 0;
// The widest open line that blankOpenLine blanks out.
constexpr size_t kMostOpenWidth = 200;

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

// A message is one line of at most this many bytes; longer ones are cut.
constexpr size_t kMessageRoom = 1024;

} // namespace

void nameProgram(const char *name) {
  programName = name;
}

void noteOpenLine(size_t width) {
  openLineWidth = std::min(width, kMostOpenWidth);
}

void blankOpenLine() {
  if (openLineWidth == 0)
    return;
  char blank[kMostOpenWidth + 2];
  blank[0] = '\r';
  std::fill_n(blank + 1, openLineWidth, ' ');
  blank[openLineWidth + 1] = '\r';
  writeError({blank, openLineWidth + 2});
  openLineWidth = 0;
}

void endWithError(int status, std::string_view message, std::string_view more,
                  std::string_view rest) {
  blankOpenLine();
  char line[kMessageRoom];
  size_t used = 0;
  for (std::string_view piece :
       {std::string_view(programName), std::string_view(": "), message, more, rest}) {
    size_t size = std::min(piece.size(), sizeof line - 1 - used);
    // A message too long is cut where a character of UTF-8 starts.
    while (size > 0 && size < piece.size() &&
           (static_cast<unsigned char>(piece[size]) & 0xC0) == 0x80)
      --size;
    std::copy_n(piece.data(), size, line + used);
    used += size;
    if (size < piece.size())
      break;
  }
  line[used++] = '\n';
  writeError({line, used});
  endProcess(status);
}

std::string_view failureReason(int error, char (&room)[32]) {
  for (const auto &known : kReasons) {
    if (known.error == error)
      return known.reason;
  }
  size_t size = kOtherReason.copy(room, sizeof room);
  size = static_cast<size_t>(std::to_chars(room + size, room + sizeof room, error).ptr - room);
  return {room, size};
}

void endOnWriteFailure(int failure) {
  if (failure == kReaderGone) {
    blankOpenLine();
    endProcess(0);
  }
  char room[32];
  endWithError(1, kWriteFailure, failureReason(failure, room));
}
