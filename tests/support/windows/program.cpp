// SPDX-License-Identifier: MIT
// Children on Windows: CreateProcess with anonymous pipes, PeekNamedPipe to
// see whether output is there, WaitForSingleObject for the end. The
// caller's ends are C runtime descriptors in binary mode, so a test sees
// the bytes exactly as the program wrote them.
#include "program.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace {

void fail(const char *what) {
  std::fprintf(stderr, "%s: error %lu\n", what, GetLastError());
  std::exit(2);
}

// Takes a handle; returns a copy of it that a child inherits.
HANDLE inheritable(HANDLE handle) {
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS))
    fail("DuplicateHandle");
  return copy;
}

// Takes what a standard stream of the child is to be (kPipe, kClosed or a
// descriptor) and whether the child reads it; returns the child's handle
// and sets mine to the caller's end of a pipe, or to -1.
HANDLE connect(int mode, bool childReads, int &mine) {
  mine = -1;
  if (mode == kClosed)
    return nullptr;
  if (mode != kPipe)
    return inheritable(reinterpret_cast<HANDLE>(_get_osfhandle(mode)));
  HANDLE readEnd, writeEnd;
  if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0))
    fail("CreatePipe");
  mine = _open_osfhandle(reinterpret_cast<intptr_t>(childReads ? writeEnd : readEnd),
                         _O_BINARY | (childReads ? _O_WRONLY : _O_RDONLY));
  HANDLE theirs = childReads ? readEnd : writeEnd;
  HANDLE child = inheritable(theirs);
  CloseHandle(theirs);
  return child;
}

} // namespace

Child startChild(const char *path, int input, int output, int error,
                 const std::vector<std::string> &arguments) {
  Child child{0, -1, -1, -1};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = connect(input, true, child.input);
  startup.hStdOutput = connect(output, false, child.output);
  if (error == kInherit) {
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdError = errors && errors != INVALID_HANDLE_VALUE ? inheritable(errors) : nullptr;
  } else {
    startup.hStdError = connect(error, false, child.error);
  }
  // Each argument in quotes, as the C runtime parses a command line: a
  // quote in it after a backslash, and each backslash before a quote
  // doubled. The arguments are UTF-8 and go over as UTF-16, as a person
  // types them at a console, whatever the code page.
  std::string commandLine = std::string("\"") + path + "\"";
  for (const std::string &argument : arguments) {
    commandLine += " \"";
    size_t backslashes = 0;
    for (char c : argument) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      commandLine.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
      commandLine += c;
      backslashes = 0;
    }
    commandLine.append(2 * backslashes, '\\');
    commandLine += '"';
  }
  int size = MultiByteToWideChar(CP_UTF8, 0, commandLine.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, commandLine.c_str(), -1, wide.data(), size);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process))
    fail("CreateProcess");
  CloseHandle(process.hThread);
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
    if (handle)
      CloseHandle(handle);
  child.process = reinterpret_cast<intptr_t>(process.hProcess);
  return child;
}

bool readSome(int fd, std::string &collected, int timeoutMs) {
  HANDLE pipe = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  ULONGLONG deadline = GetTickCount64() + (timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    DWORD ready = 0;
    // Fails once the writer has gone and nothing is left.
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &ready, nullptr))
      return false;
    if (ready > 0)
      break;
    if (GetTickCount64() >= deadline)
      return true;
    Sleep(1);
  }
  char buffer[65536];
  int got = _read(fd, buffer, sizeof buffer);
  if (got <= 0)
    return false;
  collected.append(buffer, static_cast<size_t>(got));
  return true;
}

int waitChild(const Child &child, int timeoutMs) {
  HANDLE process = reinterpret_cast<HANDLE>(child.process);
  DWORD code = 0;
  if (WaitForSingleObject(process, timeoutMs < 0 ? 0 : timeoutMs) == WAIT_OBJECT_0 &&
      GetExitCodeProcess(process, &code))
    return static_cast<int>(code);
  TerminateProcess(process, 1);
  WaitForSingleObject(process, INFINITE);
  return -1;
}

int openInputFile(std::string_view text) {
  char directory[MAX_PATH], name[MAX_PATH];
  if (!GetTempPathA(MAX_PATH, directory) || !GetTempFileNameA(directory, "auf", 0, name))
    fail("temporary file name");
  HANDLE file = CreateFileA(
      name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  DWORD wrote = 0;
  if (file == INVALID_HANDLE_VALUE ||
      !WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr) ||
      wrote != text.size() || SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0)
    fail("input file");
  return _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
}

bool makePipe(int fds[2]) {
  return _pipe(fds, 65536, _O_BINARY | _O_NOINHERIT) == 0;
}

std::string platformLines(std::string_view text) {
  std::string lines;
  for (char c : text) {
    if (c == '\n')
      lines += '\r';
    lines += c;
  }
  return lines;
}
