// SPDX-License-Identifier: MIT
// The console on Windows: the C runtime's descriptors in text mode, so that
// a line break read is CR LF turned into "\n", and each "\n" written goes
// out as CR LF.
#include "platform.h"

#include <fcntl.h>
#include <io.h>
#include <stdlib.h>

void prepareStandardStreams() {
  // At a console each Enter arrives as CR LF; text mode makes it one key.
  _setmode(kStandardInput, _O_TEXT);
  _setmode(kStandardOutput, _O_TEXT);
}

size_t readInput(int fd, char *buffer, size_t size) {
  int got = _read(fd, buffer, static_cast<unsigned>(size));
  return got > 0 ? static_cast<size_t>(got) : 0;
}

void writeOutput(int fd, const char *data, size_t size) {
  while (size > 0) {
    // Text mode adds a CR before each "\n" and counts only the bytes given.
    int wrote = _write(fd, data, static_cast<unsigned>(size));
    if (wrote <= 0)
      _exit(0);
    data += wrote;
    size -= static_cast<size_t>(wrote);
  }
}
