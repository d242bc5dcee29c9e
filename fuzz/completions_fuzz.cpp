// SPDX-License-Identifier: MIT
// Fuzz target for the whole-number arithmetic of the search. The bytes give
// a, b, a limit and a value x. listSquareCompletions(a, b, limit) is compared
// with trying every c from 1 to the limit, and integerSquareRoot with its
// definition on x and on values next to squares. Any difference stops the
// run.
#include "squares.h"

#include <cstddef>
#include <cstdint>

namespace {

using u128 = unsigned __int128;

// Limits above this make the comparison slow without adding anything.
constexpr uint64_t kMaxLimit = 3000;

uint32_t legs[kMaxCompletions];

// The bytes, taken from the front; missing bytes read as zero.
struct Bytes {
  const uint8_t *data;
  size_t size;
};

// Takes the bytes and a count of at most 8; takes that many bytes and
// returns them as a little-endian number.
uint64_t takeNumber(Bytes &bytes, int count) {
  uint64_t number = 0;
  for (int i = 0; i < count && bytes.size > 0; ++i) {
    number |= uint64_t{bytes.data[0]} << (8 * i);
    ++bytes.data;
    --bytes.size;
  }
  return number;
}

// Takes a value; checks integerSquareRoot against its definition, with
// squares that cannot overflow: r*r <= value < (r + 1)*(r + 1).
void checkSquareRoot(uint64_t value) {
  u128 root = integerSquareRoot(value);
  if (root * root > value || (root + 1) * (root + 1) <= value)
    __builtin_trap();
}

// Takes a and b (at most kMaxRoot, not both zero) and a limit of at most
// kMaxLimit; checks listSquareCompletions against trying every c.
void checkCompletions(uint32_t a, uint32_t b, uint64_t limit) {
  int count = listSquareCompletions(a, b, limit, legs);
  if (count < 0 || count > kMaxCompletions)
    __builtin_trap();
  for (int i = 1; i < count; ++i) {
    if (legs[i - 1] >= legs[i])
      __builtin_trap();
  }
  // Both squares are below 2^62 and c*c is small: the sum fits.
  uint64_t sum = uint64_t{a} * a + uint64_t{b} * b;
  int found = 0;
  for (uint64_t c = 1; c <= limit; ++c) {
    uint64_t total = sum + c * c;
    uint64_t root = integerSquareRoot(total);
    checkSquareRoot(total);
    if (root * root != total || root > kMaxRoot)
      continue;
    if (found == count || legs[found] != c)
      __builtin_trap();
    ++found;
  }
  if (found != count)
    __builtin_trap();
}

} // namespace

// Takes one input from libFuzzer; checks the arithmetic on what it encodes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Bytes bytes{data, size};
  auto a = static_cast<uint32_t>(takeNumber(bytes, 4) & kMaxRoot);
  auto b = static_cast<uint32_t>(takeNumber(bytes, 4) & kMaxRoot);
  uint64_t limit = takeNumber(bytes, 2) % (kMaxLimit + 1);
  uint64_t x = takeNumber(bytes, 8);

  checkSquareRoot(x);
  checkSquareRoot(UINT64_MAX - x);
  // The edges around a square, where a rounded double root goes wrong.
  uint64_t r = x >> 32;
  checkSquareRoot(r * r);
  checkSquareRoot(r * r - 1);
  checkSquareRoot(r * r + 2 * r);

  if (a != 0 || b != 0)
    checkCompletions(a, b, limit);
  return 0;
}
