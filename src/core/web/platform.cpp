// SPDX-License-Identifier: MIT
// The programs in a web page, compiled to WebAssembly and run in a Worker of
// its own for each run (web/worker.js). The Worker gives the module these
// functions:
//
//   readInput(size)    at most size bytes (a Uint8Array), no bytes at end of
//                      input; in the tutor a promise of them, which the
//                      program waits for;
//   writeOutput(bytes) takes the bytes, a view into the program's memory
//                      that it copies;
//   writeError(bytes)  the same for standard error;
//   isTerminal(fd)     whether a person watches that stream as it comes
//                      (optional; none does unless it says so).
//
// The tutor's module waits for a promise through Emscripten's ASYNCIFY; the
// worksheet's, whose input is known before it starts, is built with
// AUFGABEN_INPUT_AT_ONCE and without ASYNCIFY, which costs time all through
// the search. The page ends a run by ending its Worker, so a write needs no
// answer and never fails; at the worksheet's limit, writeOutput throws,
// which ends the run at once. The page has one input, one output and one
// place for errors, so the descriptors are not needed.
#include "platform.h"

#include <emscripten.h>
#include <unistd.h>

namespace {

#ifdef AUFGABEN_INPUT_AT_ONCE
// Takes a buffer and its size; copies the next input into it. Returns how
// many bytes, 0 at end of input.
EM_JS(size_t, pageRead, (char *buffer, size_t size), {
  const bytes = Module['readInput'](size);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});
#else
// Takes a buffer and its size; waits for the page's input and copies it in.
// Returns how many bytes, 0 at end of input.
EM_ASYNC_JS(size_t, pageRead, (char *buffer, size_t size), {
  const bytes = await Module['readInput'](size);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});
#endif

// Takes bytes; hands them to the page.
EM_JS(void, pageWrite, (const char *data, size_t size),
      { Module['writeOutput'](HEAPU8.subarray(data, data + size)); });

// Takes bytes; hands them to the page as standard error.
EM_JS(void, pageWriteError, (const char *data, size_t size),
      { Module['writeError'](HEAPU8.subarray(data, data + size)); });

// Takes a descriptor; asks the page whether a person watches it.
EM_JS(bool, pageIsTerminal, (int fd),
      { return Module['isTerminal'] ? Module['isTerminal'](fd) : false; });

} // namespace

void prepareStandardStreams() {
  // The page takes and gives bytes as they are.
}

char **argumentsInUtf8(int, char **arguments) {
  return arguments;
}

size_t readInput(int, char *buffer, size_t size) {
  return pageRead(buffer, size);
}

size_t writtenSize(std::string_view data) {
  return data.size();
}

int writeOutput(int, const char *data, size_t size) {
  pageWrite(data, size);
  return kWritten;
}

void writeError(std::string_view text) {
  pageWriteError(text.data(), text.size());
}

bool isTerminal(int fd) {
  return pageIsTerminal(fd);
}

void endProcess(int status) {
  _exit(status);
}
