// SPDX-License-Identifier: MIT
#include "scramble.h"

#include "squares.h"

namespace {

// Takes x and y below m (m below 2^62); returns x y mod m without
// overflow, by doubling.
int64_t multiplyModulo(int64_t x, int64_t y, int64_t m) {
  int64_t result = 0;
  for (; y > 0; y >>= 1) {
    if (y & 1)
      result = (result + x) % m;
    x = (x + x) % m;
  }
  return result;
}

// Takes a and m with no common factor (m >= 1); returns the inverse of a
// modulo m.
int64_t inverseModulo(int64_t a, int64_t m) {
  int64_t oldR = a % m, r = m, oldS = 1, s = 0;
  while (r != 0) {
    int64_t quotient = oldR / r;
    int64_t next = oldR - quotient * r;
    oldR = r;
    r = next;
    next = oldS - quotient * s;
    oldS = s;
    s = next;
  }
  return ((oldS % m) + m) % m;
}

} // namespace

Scramble makeScramble(int64_t size) {
  // 0.618 h in whole numbers, without overflow.
  int64_t step = size / 1000 * 618 + size % 1000 * 618 / 1000;
  if (step < 1)
    step = 1;
  while (greatestCommonDivisor(static_cast<uint64_t>(step), static_cast<uint64_t>(size)) != 1)
    ++step;
  return {
      .size = size, .step = step % size, .inverse = inverseModulo(step, size), .shift = size / 2};
}

int64_t rankAt(const Scramble &scramble, int64_t offset) {
  return (multiplyModulo(scramble.step, offset, scramble.size) + scramble.shift) % scramble.size +
         1;
}

int64_t offsetOf(const Scramble &scramble, int64_t rank) {
  int64_t scrambled = ((rank - 1 - scramble.shift) % scramble.size + scramble.size) % scramble.size;
  return multiplyModulo(scramble.inverse, scrambled, scramble.size);
}
