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
#include <vector>

// The C runtime's own reading of the command line into wide arguments,
// which msvcrt.dll exports (mingw-w64 declares it only for its startup
// code). Its last argument holds the new handler mode.
struct StartupInfo {
  int newMode;
};
extern "C" int __wgetmainargs(int *count, wchar_t ***arguments, wchar_t ***environment,
                              int expandWildcards, StartupInfo *startup);

namespace {

// The start of a UTF-8 sequence that the last write to a console cut off,
// kept for the next write to the same stream: one for standard output, one
// for standard error, so that a message never takes up the other's bytes.
struct Pending {
  char bytes[4];
  size_t size;
};
Pending pending[2];

// Takes a descriptor; returns what is pending for it.
Pending &pendingOf(int fd) {
  return pending[fd == kStandardError ? 1 : 0];
}

// Takes a descriptor; returns its handle if it is a console, else null.
HANDLE consoleOf(int fd) {
  auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// Takes a console, the descriptor it is behind and bytes in UTF-8; writes
// them as UTF-16, which a console shows as they are meant whatever its code
// page (CP 850 would show "BlÃ¤tter"). A sequence cut off at the end waits
// for the next write to that descriptor. Returns kWritten, or EIO.
int writeConsole(HANDLE console, int fd, const char *data, size_t size) {
  Pending &held = pendingOf(fd);
  std::string text(held.bytes, held.size);
  text.append(data, size);
  // Back from the end to the start of the last sequence: is it whole?
  size_t last = text.size();
  while (last > 0 && (static_cast<unsigned char>(text[last - 1]) & 0xC0) == 0x80)
    --last;
  held.size = 0;
  if (last > 0) {
    auto lead = static_cast<unsigned char>(text[last - 1]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t cut = text.size() - (last - 1);
    if (cut < length) {
      text.copy(held.bytes, cut, last - 1);
      held.size = cut;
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

char **argumentsInUtf8(int count, char **arguments) {
  int wideCount = 0;
  wchar_t **wide = nullptr;
  wchar_t **environment = nullptr;
  StartupInfo startup{.newMode = 0};
  if (__wgetmainargs(&wideCount, &wide, &environment, 0, &startup) != 0 || wideCount != count)
    return arguments;
  static std::vector<std::string> texts(static_cast<size_t>(count));
  static std::vector<char *> converted(static_cast<size_t>(count) + 1, nullptr);
  for (int i = 0; i < count; ++i) {
    // UTF-8 holds every character, so none is mapped to a look-alike ("−3"
    // stays no number); a lone surrogate becomes U+FFFD.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string &text = texts[static_cast<size_t>(i)];
    text.assign(static_cast<size_t>(bytes > 0 ? bytes : 1), '\0');
    if (bytes > 0)
      WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), bytes, nullptr, nullptr);
    converted[static_cast<size_t>(i)] = text.data();
  }
  return converted.data();
}

size_t readInput(int fd, char *buffer, size_t size) {
  int got = _read(fd, buffer, static_cast<unsigned>(size));
  return got > 0 ? static_cast<size_t>(got) : 0;
}

size_t writtenSize(std::string_view data) {
  size_t size = data.size();
  for (char c : data)
    size += c == '\n';
  return size;
}

int writeOutput(int fd, const char *data, size_t size) {
  if (HANDLE console = consoleOf(fd))
    return writeConsole(console, fd, data, size);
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
    writeConsole(console, kStandardError, text.data(), text.size());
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
