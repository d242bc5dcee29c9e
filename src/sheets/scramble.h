// SPDX-License-Identifier: MIT
// The scramble that the mixed and the graded order lay over the exercises
// of one stratum: offset t (0 to h - 1) stands for the exercise of rank
// 1 + (a t + b) mod h, where a is the first whole number from 0.618 h up
// that has no factor in common with h (1 for h = 1) and b = h / 2. The
// golden ratio spreads neighbouring offsets over the whole stratum.
#pragma once

#include <cstdint>

struct Scramble {
  int64_t size;    // h
  int64_t step;    // a, modulo h
  int64_t inverse; // a^-1 modulo h
  int64_t shift;   // b
};

// Takes h (at least 1); returns its scramble.
Scramble makeScramble(int64_t size);

// Takes a scramble and an offset (0 to h - 1); returns the rank there.
int64_t rankAt(const Scramble &scramble, int64_t offset);

// Takes a scramble and a rank (1 to h); returns its offset.
int64_t offsetOf(const Scramble &scramble, int64_t rank);
