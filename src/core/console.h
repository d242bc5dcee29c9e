// SPDX-License-Identifier: MIT
// The program's console: one input stream shared by every read, and one
// output buffer that goes out in large writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A terminal hands over a line at a time; a pipe up to this much.
constexpr size_t kInputCapacity = 4096;
// Output goes out in writes of this size, what a Linux pipe holds. Measured
// on a complete run at 0..20 (128 MB): 16, 64 and 256 KiB take the same time
// to /dev/null (0.058 s) and to a file (0.20 s), within the noise.
constexpr size_t kOutputCapacity = 64 * 1024;

struct Input {
  int fd; // -1 when all input is already in [next, end)
  bool ended;
  const char *next;
  const char *end;
  char buffer[kInputCapacity];
};

struct Output {
  int fd;
  size_t used;
  char buffer[kOutputCapacity];
};

struct Console {
  Input in;
  Output out;
};

// Takes a console and two file descriptors; connects the console to them.
void openConsole(Console &console, int inputFd, int outputFd);

// Takes a console, the whole input as text (which must outlive the console's
// use) and an output file descriptor; connects the console to them.
void openConsoleOnText(Console &console, std::string_view input, int outputFd);

// Takes the console; returns the next input character (0 to 255) and takes
// it, or -1 once input has ended. Output is flushed before it blocks.
int readChar(Console &console);

// Takes the console; skips white space, then reads an optional sign and
// decimal digits, which saturate at the limits of int32_t. Stores the number
// in value and returns true; or returns false with value unchanged when no
// digit follows, leaving every character not taken for the next read (a
// sign without digits is taken).
bool readWholeNumber(Console &console, int32_t &value);

// Takes an output and a text; appends the text.
void writeText(Output &out, std::string_view text);

// Takes an output and a size of at most kOutputCapacity; returns where at
// least that many bytes may be written. The writer then sets used.
char *reserveOutput(Output &out, size_t size);

// Takes an output; writes out what it holds. If that fails, the process
// ends at once (endOnWriteFailure): quietly with status 0 when the reader
// went away, with a message and status 1 on a full disk or a closed
// descriptor.
void flushOutput(Output &out);
