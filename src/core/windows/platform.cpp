// SPDX-License-Identifier: MIT
// The programs on Windows: the C runtime's descriptors in text mode, so
// that a line break read is CR LF turned into "\n", and each "\n" written
// goes out as CR LF; a console gets what is written as UTF-16.
#include "platform.h"

#include <windows.h>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string>

namespace {

// The start of a UTF-8 sequence that the last write to the console cut
// off, kept for the next.
char pendingBytes[4];
size_t pendingSize = 0;

// Takes a descriptor; returns its handle if it is a console, else null.
HANDLE consoleOf(int fd) {
  auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// Takes a console and bytes in UTF-8; writes them as UTF-16, which a
// console shows as they are meant whatever its code page (CP 850 would
// show "BlÃ¤tter"). A sequence cut off at the end waits for the next
// write. Returns kWritten, or EIO.
int writeConsole(HANDLE console, const char *data, size_t size) {
  std::string text(pendingBytes, pendingSize);
  text.append(data, size);
  // Back from the end to the start of the last sequence: is it whole?
  size_t last = text.size();
  while (last > 0 && (static_cast<unsigned char>(text[last - 1]) & 0xC0) == 0x80)
    --last;
  pendingSize = 0;
  if (last > 0) {
    auto lead = static_cast<unsigned char>(text[last - 1]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t held = text.size() - (last - 1);
    if (held < length) {
      text.copy(pendingBytes, held, last - 1);
      pendingSize = held;
      text.resize(last - 1);
    }
  }
  int bytes = static_cast<int>(text.size());
  std::wstring wide(
      static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, wide.data(), static_cast<int>(wide.size()));
  for (size_t done = 0; done < wide.size();) {
    DWORD wrote = 0;
    if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(wide.size() - done), &wrote,
                       nullptr) ||
        wrote == 0)
      return EIO;
    done += wrote;
  }
  return kWritten;
}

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
  if (HANDLE console = consoleOf(fd))
    return writeConsole(console, data, size);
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
  if (HANDLE console = consoleOf(kStandardError)) {
    writeConsole(console, text.data(), text.size());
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
