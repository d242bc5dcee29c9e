// SPDX-License-Identifier: MIT
// The programs on Windows: the C runtime's descriptors in text mode, so
// that a line break read is CR LF turned into "\n", and each "\n" written
// goes out as CR LF.
#include "platform.h"

#include <windows.h>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string>

namespace {

// Takes nothing, after a failed _write; returns whether it failed because
// the reader of a pipe went away. Windows says so as "the pipe is being
// closed" (ERROR_NO_DATA), wine for a pipe of its host as "no process is
// on the other end" (ERROR_PIPE_NOT_CONNECTED), both of which the C
// runtime calls EINVAL, or as a broken pipe. Its own code stays in
// _doserrno.
bool readerGone() {
  unsigned long system = _doserrno;
  return errno == EPIPE || system == ERROR_NO_DATA || system == ERROR_PIPE_NOT_CONNECTED ||
         system == ERROR_BROKEN_PIPE;
}

} // namespace

void prepareStandardStreams() {
  // At a console each Enter arrives as CR LF; text mode makes it one key.
  _setmode(kStandardInput, _O_TEXT);
  _setmode(kStandardOutput, _O_TEXT);
  _setmode(kStandardError, _O_TEXT);
}

size_t readInput(int fd, char *buffer, size_t size) {
  int got = _read(fd, buffer, static_cast<unsigned>(size));
  return got > 0 ? static_cast<size_t>(got) : 0;
}

int writeOutput(int fd, const char *data, size_t size) {
  while (size > 0) {
    // Text mode adds a CR before each "\n" and counts only the bytes given.
    int wrote = _write(fd, data, static_cast<unsigned>(size));
    if (wrote < 0)
      return readerGone() ? kReaderGone : errno;
    // No byte taken and no error: the C runtime's sign of a full disk.
    if (wrote == 0)
      return ENOSPC;
    data += wrote;
    size -= static_cast<size_t>(wrote);
  }
  return kWritten;
}

void writeError(std::string_view text) {
  // A console shows UTF-8 as its own code page would (CP 850: "BlÃ¤tter");
  // it gets the text as UTF-16 instead. Anywhere else the bytes go as they
  // are.
  HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(console, &mode)) {
    int size = static_cast<int>(text.size());
    std::wstring wide(
        static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    DWORD wrote = 0;
    WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &wrote, nullptr);
    return;
  }
  while (!text.empty()) {
    int wrote = _write(kStandardError, text.data(), static_cast<unsigned>(text.size()));
    if (wrote <= 0)
      return;
    text.remove_prefix(static_cast<size_t>(wrote));
  }
}

bool isTerminal(int fd) {
  return _isatty(fd) != 0;
}

void endProcess(int status) {
  _exit(status);
}
