// SPDX-License-Identifier: MIT
// The console in a web page, compiled to WebAssembly. The page (web/host.js)
// makes a new instance of the module for each run and gives it three
// functions:
//
//   readInput(size)    a promise of at most size bytes (a Uint8Array), no
//                      bytes at end of input; the program waits for it;
//   writeOutput(bytes) takes the bytes, a view into the program's memory
//                      that it copies, and answers 0 when nobody will see
//                      anything more, 2 when the program is to let the page
//                      handle its events first, and 1 otherwise;
//   breathe()          a promise kept once the page has handled its events.
//
// The page has one input and one output, so the descriptors are not needed.
#include "platform.h"

#include <emscripten.h>
#include <unistd.h>

namespace {

// What the page answers to writeOutput, besides 1 for taken.
constexpr int kGone = 0;
constexpr int kBreathe = 2;

// Takes a buffer and its size; waits for the page's input and copies it in.
// Returns how many bytes, 0 at end of input.
EM_ASYNC_JS(size_t, pageRead, (char *buffer, size_t size), {
  const bytes = await Module['readInput'](size);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

// Takes bytes; hands them to the page and returns its answer.
EM_JS(int, pageWrite, (const char *data, size_t size),
      { return Module['writeOutput'](HEAPU8.subarray(data, data + size)); });

// Takes nothing; returns once the page has handled its waiting events.
EM_ASYNC_JS(void, pageBreathe, (), { await Module['breathe'](); });

} // namespace

void prepareStandardStreams() {
  // The page takes and gives bytes as they are.
}

size_t readInput(int, char *buffer, size_t size) {
  return pageRead(buffer, size);
}

void writeOutput(int, const char *data, size_t size) {
  int answer = pageWrite(data, size);
  if (answer == kGone)
    _exit(0);
  if (answer == kBreathe)
    pageBreathe();
}
