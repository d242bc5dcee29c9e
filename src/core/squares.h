// SPDX-License-Identifier: MIT
// Whole-number arithmetic behind the search: integer square roots and the
// third legs c that complete a*a + b*b + c*c to a perfect square.
#pragma once

#include <cstdint>

// The largest root the search accepts: a distance must fit into int32_t.
constexpr uint64_t kMaxRoot = INT32_MAX;

// a*a + b*b is below 2^63 here, and no number below 2^63 has more than
// 161280 divisors (9200527969062830400 has that many), so it has at most
// half as many divisor pairs.
constexpr int kMaxCompletions = 161280 / 2;

// Takes two values; returns their greatest common divisor (gcd(0, 0) = 0).
uint64_t greatestCommonDivisor(uint64_t a, uint64_t b);

// Takes any value; returns floor(sqrt(value)).
uint64_t integerSquareRoot(uint64_t value);

// Takes a and b, not both zero and each at most kMaxRoot, and a limit.
// Writes to legs, ascending, every c with 1 <= c <= limit for which
// a*a + b*b + c*c is the square of a whole number no larger than kMaxRoot,
// and returns how many. legs holds kMaxCompletions entries.
int listSquareCompletions(uint32_t a, uint32_t b, uint64_t limit, uint32_t *legs);
