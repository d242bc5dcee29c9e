// SPDX-License-Identifier: MIT
// Third legs of Pythagorean quadruples. a*a + b*b + c*c = r*r is
// (r - c)(r + c) = a*a + b*b, so every c comes from a pair of divisors
// p < q of s = a*a + b*b of the same parity: c = (q - p) / 2, r = (q + p) / 2.
// s is below 2^63, so it is factored by trial division and, for what is left,
// Miller-Rabin and Pollard's rho.
#include "squares.h"

#include <algorithm>
#include <cmath>

namespace {

using u128 = unsigned __int128;

struct PrimePower {
  uint64_t prime;
  int exponent;
};

// A number below 2^64 has at most 15 distinct prime factors.
constexpr int kMaxPrimeFactors = 16;
constexpr int kMaxDivisors = 2 * kMaxCompletions;

// Trial division takes the primes below 100; a cofactor below 101^2 that is
// left is prime.
constexpr uint32_t kSmallPrimes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                     43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97};
constexpr uint64_t kTrialLimitSquared = 101 * 101;

uint64_t divisors[kMaxDivisors];

} // namespace

uint64_t greatestCommonDivisor(uint64_t a, uint64_t b) {
  while (b != 0) {
    uint64_t rest = a % b;
    a = b;
    b = rest;
  }
  return a;
}

uint64_t integerSquareRoot(uint64_t value) {
  // The double root is off by at most one; the loops correct it.
  auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(value)));
  if (root > UINT32_MAX)
    root = UINT32_MAX;
  while (root * root > value)
    --root;
  while (root < UINT32_MAX && (root + 1) * (root + 1) <= value)
    ++root;
  return root;
}

namespace {

// Takes a, b and m; returns a * b mod m.
uint64_t mulMod(uint64_t a, uint64_t b, uint64_t m) {
  return static_cast<uint64_t>(static_cast<u128>(a) * b % m);
}

// Takes base, exponent and m; returns base^exponent mod m.
uint64_t powMod(uint64_t base, uint64_t exponent, uint64_t m) {
  uint64_t result = 1;
  base %= m;
  for (; exponent != 0; exponent >>= 1) {
    if (exponent & 1)
      result = mulMod(result, base, m);
    base = mulMod(base, base, m);
  }
  return result;
}

// Takes an odd n above 101^2; returns whether it is prime. These twelve
// bases decide every n below 3.3 * 10^24.
bool isPrime(uint64_t n) {
  uint64_t d = n - 1;
  int twos = 0;
  for (; (d & 1) == 0; d >>= 1)
    ++twos;
  for (uint64_t base : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}) {
    uint64_t x = powMod(base, d, n);
    if (x == 1 || x == n - 1)
      continue;
    int i = 1;
    for (; i < twos; ++i) {
      x = mulMod(x, x, n);
      if (x == n - 1)
        break;
    }
    if (i == twos)
      return false;
  }
  return true;
}

// Takes an odd composite n without prime factors below 100; returns a
// proper divisor of it (Pollard's rho with Brent's cycle finding).
uint64_t splitComposite(uint64_t n) {
  constexpr uint64_t kBatch = 128;
  for (uint64_t c = 1;; ++c) {
    auto next = [&](uint64_t v) { return (mulMod(v, v, n) + c) % n; };
    uint64_t y = 2, x = 2, saved = 2, product = 1, factor = 1;
    for (uint64_t length = 1; factor == 1; length <<= 1) {
      x = y;
      for (uint64_t i = 0; i < length; ++i)
        y = next(y);
      for (uint64_t done = 0; done < length && factor == 1; done += kBatch) {
        saved = y;
        for (uint64_t i = 0; i < kBatch && i < length - done; ++i) {
          y = next(y);
          product = mulMod(product, x > y ? x - y : y - x, n);
        }
        factor = greatestCommonDivisor(product, n);
      }
    }
    if (factor == n) {
      // The batch overshot: step again one at a time from its start.
      do {
        saved = next(saved);
        factor = greatestCommonDivisor(x > saved ? x - saved : saved - x, n);
      } while (factor == 1);
    }
    if (factor != n)
      return factor;
  }
}

// Takes the factors found so far and a prime power; adds it to them.
void addPrime(PrimePower *factors, int &count, uint64_t prime, int exponent) {
  for (int i = 0; i < count; ++i) {
    if (factors[i].prime == prime) {
      factors[i].exponent += exponent;
      return;
    }
  }
  factors[count++] = {prime, exponent};
}

// Takes n >= 1; writes its prime factorisation to factors and returns the
// number of distinct primes.
int factorize(uint64_t n, PrimePower *factors) {
  int count = 0;
  for (uint32_t p : kSmallPrimes) {
    if (n % p != 0)
      continue;
    int exponent = 0;
    for (; n % p == 0; n /= p)
      ++exponent;
    factors[count++] = {p, exponent};
  }
  // What is left has only prime factors above 100: at most 10 of them.
  uint64_t pending[kMaxPrimeFactors];
  int pendingCount = 0;
  if (n > 1)
    pending[pendingCount++] = n;
  while (pendingCount > 0) {
    uint64_t m = pending[--pendingCount];
    if (m < kTrialLimitSquared || isPrime(m)) {
      addPrime(factors, count, m, 1);
      continue;
    }
    uint64_t d = splitComposite(m);
    pending[pendingCount++] = d;
    pending[pendingCount++] = m / d;
  }
  return count;
}

// Takes s and its factorisation; writes every divisor p of s with p*p < s to
// divisors and returns how many, in no particular order.
int listSmallDivisors(uint64_t s, const PrimePower *factors, int factorCount) {
  uint64_t root = integerSquareRoot(s);
  if (s == 1)
    return 0; // 1 * 1 is not below 1
  int count = 1;
  divisors[0] = 1;
  for (int i = 0; i < factorCount; ++i) {
    int previous = count;
    for (int j = 0; j < previous; ++j) {
      uint64_t d = divisors[j];
      for (int e = 0; e < factors[i].exponent; ++e) {
        u128 next = static_cast<u128>(d) * factors[i].prime;
        if (next > root || next * next >= s)
          break;
        d *= factors[i].prime;
        divisors[count++] = d;
      }
    }
  }
  return count;
}

} // namespace

int listSquareCompletions(uint32_t a, uint32_t b, uint64_t limit, uint32_t *legs) {
  uint64_t s = uint64_t{a} * a + uint64_t{b} * b;
  // p and q = s / p must have the same parity: s odd, or s divisible by 4.
  if (s % 4 == 2)
    return 0;
  PrimePower factors[kMaxPrimeFactors];
  int divisorCount = listSmallDivisors(s, factors, factorize(s, factors));
  // Larger p give smaller c: walk p downwards for c ascending.
  std::sort(divisors, divisors + divisorCount, [](uint64_t x, uint64_t y) { return x > y; });
  int count = 0;
  for (int i = 0; i < divisorCount; ++i) {
    uint64_t p = divisors[i];
    uint64_t q = s / p;
    if ((q - p) % 2 != 0)
      continue;
    uint64_t c = (q - p) / 2;
    if (c > limit || (q + p) / 2 > kMaxRoot)
      break;
    legs[count++] = static_cast<uint32_t>(c);
  }
  return count;
}
