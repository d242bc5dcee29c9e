// SPDX-License-Identifier: MIT
#include "console.h"

#include "failure.h"
#include "platform.h"

#include <algorithm>
#include <cstring>

void openConsole(Console &console, int inputFd, int outputFd) {
  console.in.fd = inputFd;
  console.in.ended = false;
  console.in.next = console.in.end = console.in.buffer;
  console.out.fd = outputFd;
  console.out.used = 0;
}

void openConsoleOnText(Console &console, std::string_view input, int outputFd) {
  openConsole(console, -1, outputFd);
  console.in.next = input.data();
  console.in.end = input.data() + input.size();
}

namespace {

// Takes the console; returns the next character without taking it, or -1
// once input has ended. Reading the descriptor is where the program blocks,
// so everything written is flushed first.
int peekChar(Console &console) {
  Input &in = console.in;
  while (in.next == in.end) {
    if (in.ended || in.fd < 0) {
      in.ended = true;
      return -1;
    }
    flushOutput(console.out);
    size_t got = readInput(in.fd, in.buffer, sizeof in.buffer);
    if (got == 0) {
      in.ended = true;
      return -1;
    }
    in.next = in.buffer;
    in.end = in.buffer + got;
  }
  return static_cast<unsigned char>(*in.next);
}

// Takes a character or -1; returns whether it is white space in the C
// locale.
bool isSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Takes a character or -1; returns whether it is a decimal digit.
bool isDigit(int c) {
  return c >= '0' && c <= '9';
}

} // namespace

int readChar(Console &console) {
  int c = peekChar(console);
  if (c >= 0)
    ++console.in.next;
  return c;
}

bool readWholeNumber(Console &console, int32_t &value) {
  int c = peekChar(console);
  for (; isSpace(c); c = peekChar(console))
    ++console.in.next;
  bool negative = c == '-';
  if (c == '-' || c == '+') {
    ++console.in.next;
    c = peekChar(console);
  }
  if (!isDigit(c))
    return false;
  // Past 2^31 the number saturates; more digits change nothing.
  constexpr int64_t kSaturated = int64_t{1} << 31;
  int64_t magnitude = 0;
  for (; isDigit(c); c = peekChar(console)) {
    magnitude = std::min(magnitude * 10 + (c - '0'), kSaturated);
    ++console.in.next;
  }
  value = static_cast<int32_t>(negative ? -magnitude : std::min(magnitude, kSaturated - 1));
  return true;
}

void writeText(Output &out, std::string_view text) {
  while (text.size() > kOutputCapacity - out.used) {
    size_t room = kOutputCapacity - out.used;
    std::memcpy(out.buffer + out.used, text.data(), room);
    out.used += room;
    text.remove_prefix(room);
    flushOutput(out);
  }
  // An empty text may have no data at all, which memcpy must not be given.
  if (!text.empty())
    std::memcpy(out.buffer + out.used, text.data(), text.size());
  out.used += text.size();
}

char *reserveOutput(Output &out, size_t size) {
  if (kOutputCapacity - out.used < size)
    flushOutput(out);
  return out.buffer + out.used;
}

void flushOutput(Output &out) {
  int written = writeOutput(out.fd, out.buffer, out.used);
  if (written != kWritten)
    endOnWriteFailure(written);
  out.used = 0;
}
