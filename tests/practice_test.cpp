// SPDX-License-Identifier: MIT
// The rule of the exercises to practise with: the mix is SplitMix64's, each
// draw's number is the one the rule names, and every number is equally
// likely, also where 2^64 is far from a multiple of the count.
#include "practice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// SplitMix64 as its author publishes it: the state grows by the golden
// ratio's 64 bits, and each output is the state mixed.
constexpr uint64_t kGolden = 0x9E3779B97F4A7C15u;

// The rule, as the manual page writes it: v_k = mix(mix(mix(S) + i) + k),
// the first v_k at or above 2^64 mod N, and its number 1 + v_k mod N.
// Returns the number, and in passedOver how many values came before it.
int64_t byTheRule(uint64_t start, uint64_t draw, uint64_t count, int &passedOver) {
  const auto below = static_cast<uint64_t>((static_cast<unsigned __int128>(1) << 64) % count);
  passedOver = 0;
  for (uint64_t k = 0;; ++k, ++passedOver) {
    uint64_t value = mixBits(mixBits(mixBits(start) + draw) + k);
    if (value >= below)
      return static_cast<int64_t>(1 + value % count);
  }
}

// The first outputs of SplitMix64 from the seed 1234567, as its reference
// implementation gives them.
TEST(Practice, MixesAsSplitMix64) {
  const uint64_t expected[] = {6457827717110365317u, 3203168211198807973u, 9817491932198370423u,
                               4593380528125082431u, 16408922859458223821u};
  uint64_t state = 1234567;
  for (uint64_t output : expected) {
    state += kGolden;
    EXPECT_EQ(mixBits(state), output);
  }
  EXPECT_EQ(mixBits(0), 0u);
}

// Each draw is the number the rule names, for counts small and large,
// starts from 0 to the largest, and draws up to the largest; where 2^64
// mod N is a fifth of 2^64, about one value in five is passed over.
TEST(Practice, DrawsTheNumberTheRuleNames) {
  const uint64_t counts[] = {1,        2, 3, 7, 96, 4896, 773913524690976u, 7378697629483820647u,
                             INT64_MAX};
  const int64_t starts[] = {0, 1, 77, 2026, INT64_MAX};
  int passedOverInAll = 0;
  int drawn = 0;
  for (uint64_t count : counts) {
    for (int64_t start : starts) {
      for (int64_t draw :
           {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{1000}, INT64_MAX - 1, INT64_MAX}) {
        int passedOver = 0;
        const int64_t number = byTheRule(start, draw, count, passedOver);
        ASSERT_EQ(drawNumber(start, draw, static_cast<int64_t>(count)), number)
            << "start " << start << ", draw " << draw << ", count " << count;
        EXPECT_GE(number, 1);
        EXPECT_LE(static_cast<uint64_t>(number), count);
        if (count == 7378697629483820647u) {
          passedOverInAll += passedOver;
          ++drawn;
        }
      }
    }
  }
  EXPECT_GT(passedOverInAll, 0) << "of " << drawn;
}

// Drawn many times, each number comes about as often as any other: for 7
// numbers, and for a count of 0.4 * 2^64, where taking every value modulo
// N would make the lower half come three times for every two of the upper.
TEST(Practice, DrawsEveryNumberEquallyOften) {
  constexpr int kDraws = 70000;
  std::vector<int> seen(8);
  for (int64_t draw = 1; draw <= kDraws; ++draw)
    ++seen[static_cast<size_t>(drawNumber(2026, draw, 7))];
  EXPECT_EQ(seen[0], 0);
  for (int number = 1; number <= 7; ++number) {
    EXPECT_GT(seen[number], 10000 - 400) << number;
    EXPECT_LT(seen[number], 10000 + 400) << number;
  }
  constexpr int64_t kCount = 7378697629483820647; // 0.4 * 2^64
  int lowerHalf = 0;
  for (int64_t draw = 1; draw <= kDraws; ++draw)
    lowerHalf += drawNumber(5, draw, kCount) <= kCount / 2;
  EXPECT_GT(lowerHalf, kDraws / 2 - 700);
  EXPECT_LT(lowerHalf, kDraws / 2 + 700);
}

// Another start, or the next draw, is another sequence: of 1000 draws
// from 4,896 of two starts, hardly any fall on the same place.
TEST(Practice, GivesOtherStartsOtherSequences) {
  int same = 0;
  int repeated = 0;
  for (int64_t draw = 1; draw <= 1000; ++draw) {
    same += drawNumber(77, draw, 4896) == drawNumber(78, draw, 4896);
    repeated += drawNumber(77, draw, 4896) == drawNumber(77, draw + 1, 4896);
  }
  EXPECT_LT(same, 5);
  EXPECT_LT(repeated, 5);
}

} // namespace
