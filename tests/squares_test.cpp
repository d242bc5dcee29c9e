// SPDX-License-Identifier: MIT
#include "squares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::vector<uint32_t> completions(uint32_t a, uint32_t b, uint64_t limit) {
  auto legs = std::make_unique<uint32_t[]>(kMaxCompletions);
  int count = listSquareCompletions(a, b, limit, legs.get());
  return {legs.get(), legs.get() + count};
}

// Every c up to the limit, tried one by one.
std::vector<uint32_t> completionsByTrial(uint64_t a, uint64_t b, uint64_t limit) {
  std::vector<uint32_t> legs;
  for (uint64_t c = 1; c <= limit; ++c) {
    uint64_t sum = a * a + b * b + c * c, root = integerSquareRoot(sum);
    if (root * root == sum && root <= kMaxRoot)
      legs.push_back(static_cast<uint32_t>(c));
  }
  return legs;
}

TEST(IntegerSquareRoot, IsTheFloorOfTheRoot) {
  for (uint64_t r : {0ull, 1ull, 2ull, 3ull, 94906265ull, 94906266ull, 4294967295ull}) {
    EXPECT_EQ(integerSquareRoot(r * r), r);
    if (r > 0) {
      EXPECT_EQ(integerSquareRoot(r * r - 1), r - 1);
    }
    if (r < 4294967295ull) {
      EXPECT_EQ(integerSquareRoot(r * r + 2 * r), r);
    }
  }
  EXPECT_EQ(integerSquareRoot(UINT64_MAX), 4294967295ull);
}

TEST(ListSquareCompletions, FindsEveryLegOfSmallPairs) {
  for (uint32_t a = 0; a <= 60; ++a) {
    for (uint32_t b = a == 0 ? 1 : 0; b <= 60; ++b)
      ASSERT_EQ(completions(a, b, 200), completionsByTrial(a, b, 200)) << a << ' ' << b;
  }
}

// Sums whose factors above 100 are what trial division leaves to the
// primality test and to Pollard's rho: a composite of two such primes, the
// square of the first one, and its fourth power.
TEST(ListSquareCompletions, FindsEveryLegWhereTheSumHasLargeFactors) {
  const struct {
    uint32_t a, b;
    uint64_t limit;
    uint32_t leg; // one leg that must be among them
  } cases[] = {
      {80, 194, 5000, 8},           // 4 * 101 * 109: 80^2 + 194^2 + 8^2 = 210^2
      {278, 356, 5000, 404},        // 4 * 5 * 101^2: 278^2 + 356^2 + 404^2 = 606^2
      {14842, 17321, 30000, 20402}, // 5 * 101^4: the leg from the divisor 101^2
  };
  for (const auto &c : cases) {
    std::vector<uint32_t> legs = completions(c.a, c.b, c.limit);
    EXPECT_EQ(legs, completionsByTrial(c.a, c.b, c.limit)) << c.a << ' ' << c.b;
    EXPECT_NE(std::find(legs.begin(), legs.end(), c.leg), legs.end()) << c.a << ' ' << c.b;
  }
}

TEST(ListSquareCompletions, FindsEveryLegOfLargePairs) {
  // Large prime factors, many divisors, sums near 2^63, and roots at the limit.
  const uint32_t pairs[][2] = {{1, 2147483647},        {2147483647, 2147483647}, {1073741823, 1},
                               {999999937, 999999929}, {720720, 1441440},        {3, 1999998}};
  for (const auto &p : pairs) {
    std::vector<uint32_t> got = completions(p[0], p[1], kMaxRoot);
    for (size_t i = 0; i < got.size(); ++i) {
      uint64_t a = p[0], b = p[1], c = got[i];
      unsigned __int128 sum = (unsigned __int128)a * a + b * b + c * c;
      uint64_t root = integerSquareRoot(static_cast<uint64_t>(sum >> 2)) * 2;
      while ((unsigned __int128)(root + 1) * (root + 1) <= sum)
        ++root;
      EXPECT_EQ((unsigned __int128)root * root, sum) << a << ' ' << b << ' ' << c;
      EXPECT_LE(root, kMaxRoot);
      if (i > 0) {
        EXPECT_LT(got[i - 1], got[i]);
      }
    }
    EXPECT_EQ(completions(p[0], p[1], 5000), completionsByTrial(p[0], p[1], 5000));
  }
  // 720720^2 + 1441440^2 has many divisors: many legs.
  EXPECT_GT(completions(720720, 1441440, kMaxRoot).size(), 100u);
  // Nothing with s = 2 mod 4, and nothing from a = b = 1 limit 0.
  EXPECT_TRUE(completions(1, 1, kMaxRoot).empty());
  EXPECT_TRUE(completions(1, 0, kMaxRoot).empty());
}

} // namespace
