// SPDX-License-Identifier: MIT
// Fuzz target for the dialog. The bytes are the program's whole standard
// input. First the dialog runs on them as in the program, with the search
// whenever the bounds make it quick; then the input reader runs on the same
// bytes once more, in an order of reads picked by the first byte. Every read
// is compared with a plain model of the reader, and any difference stops
// the run.
#include "console.h"
#include "dialog.h"
#include "search.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>

namespace {

// Bounds whose span is at most this are searched on every input: up to 960
// exercises, each with its wait. The defaults, -5 to 5, give 4896 and would
// slow the fuzzer down a hundredfold; the tests cover them.
constexpr int64_t kQuickSpan = 8;

// The console is large: it lives in static storage, as in the program.
Console console;

// The bytes as the model reader sees them.
struct ModelInput {
  const uint8_t *data;
  size_t size;
  size_t next;
};

// Takes nothing; returns a descriptor on /dev/null, opened on first use.
int nullOutput() {
  static int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd < 0)
    abort();
  return fd;
}

// Takes a character; returns whether it is white space in the C locale.
bool isSpace(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Takes a character; returns whether it is a decimal digit.
bool isDigit(int c) {
  return c >= '0' && c <= '9';
}

// Takes the model input; returns the next byte (0 to 255) and takes it, or
// -1 at the end.
int modelChar(ModelInput &in) {
  if (in.next == in.size)
    return -1;
  return in.data[in.next++];
}

// Takes the model input; returns the next byte without taking it, or -1 at
// the end.
int modelPeek(const ModelInput &in) {
  return in.next == in.size ? -1 : in.data[in.next];
}

// Takes the model input and a value; does what readWholeNumber must do:
// skips white space, takes a sign, and if digits follow takes them all,
// stores their value limited to int32_t and returns true. Otherwise returns
// false and leaves value alone.
bool modelWholeNumber(ModelInput &in, int32_t &value) {
  while (isSpace(modelPeek(in)))
    ++in.next;
  bool negative = modelPeek(in) == '-';
  if (modelPeek(in) == '-' || modelPeek(in) == '+')
    ++in.next;
  if (!isDigit(modelPeek(in)))
    return false;
  // Once beyond every int32_t, the magnitude stops growing.
  int64_t magnitude = 0;
  for (; isDigit(modelPeek(in)); ++in.next) {
    if (magnitude <= INT32_MAX)
      magnitude = magnitude * 10 + (modelPeek(in) - '0');
  }
  int64_t number = negative ? -magnitude : magnitude;
  if (number < INT32_MIN)
    number = INT32_MIN;
  if (number > INT32_MAX)
    number = INT32_MAX;
  value = static_cast<int32_t>(number);
  return true;
}

// Takes bounds the dialog accepted; returns whether the search over them
// is quick enough to run on every input.
bool isQuick(const SearchBounds &bounds) {
  return int64_t{bounds.upper} - bounds.lower <= kQuickSpan || bounds.upper < kMinParts;
}

// Takes the bytes; runs the dialog on them as the program does, and checks
// the bounds it read and its decision against the model.
void runDialog(const uint8_t *data, size_t size) {
  openConsoleOnText(console, {reinterpret_cast<const char *>(data), size}, nullOutput());
  SearchBounds bounds;
  bool proceed = askBounds(console, bounds);

  ModelInput model{data, size, 0};
  SearchBounds expected;
  if (modelChar(model) == 'j') {
    modelWholeNumber(model, expected.lower);
    modelWholeNumber(model, expected.upper);
  }
  if (bounds.lower != expected.lower || bounds.upper != expected.upper ||
      proceed != (expected.upper <= kMaxUpperBound))
    __builtin_trap();

  if (proceed && isQuick(bounds))
    showExercises(console, bounds);
  flushOutput(console.out);
}

// Takes the bytes; reads them with readChar and readWholeNumber, picking
// each read by a bit of the first byte, and checks every result against the
// model: the same character or number, a character from -1 to 255, a value
// left alone when no number was read, and nothing more once input ended.
void runReader(const uint8_t *data, size_t size) {
  openConsoleOnText(console, {reinterpret_cast<const char *>(data), size}, nullOutput());
  ModelInput model{data, size, 0};
  unsigned schedule = size > 0 ? data[0] : 0;
  bool ended = false;
  for (size_t step = 0; step < 2 * size + 4; ++step) {
    if ((schedule >> (step % 8)) & 1) {
      // A different value each time, so that "left alone" means something.
      int32_t value = static_cast<int32_t>(step * 2654435761u);
      int32_t before = value, expected = value;
      bool read = readWholeNumber(console, value);
      if (read != modelWholeNumber(model, expected) || value != expected)
        __builtin_trap();
      if (!read && value != before)
        __builtin_trap();
      if (ended && read)
        __builtin_trap();
    } else {
      int c = readChar(console);
      if (c < -1 || c > 255 || c != modelChar(model))
        __builtin_trap();
      if (ended && c != -1)
        __builtin_trap();
      ended = ended || c == -1;
    }
  }
  flushOutput(console.out);
}

} // namespace

// Takes one input from libFuzzer; runs the dialog and the reader on it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  runDialog(data, size);
  runReader(data, size);
  return 0;
}
