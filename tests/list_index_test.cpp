// SPDX-License-Identifier: MIT
// The list counted and read by formula against the walk of the search.
#include "list_index.h"
#include "options.h"
#include "reference_search.h"
#include "search.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Key = std::tuple<double, double, double, double, double, double, int32_t>;

// Takes a candidate; returns it in the order of the list's loops.
Key keyOf(const Candidate &c) {
  return {c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z, c.parts};
}

// What the walk finds: the exercises per (parts, part distance), and
// those whose step rises in x.
struct Tally {
  std::map<std::pair<int32_t, int64_t>, int64_t> strata;
  int64_t total = 0;
  int64_t rising = 0;
};

void tally(const Exercise &e, void *context) {
  Tally &t = *static_cast<Tally *>(context);
  ++t.strata[{e.parts, static_cast<int64_t>(e.partDistance)}];
  ++t.total;
  t.rising += e.b.x > e.a.x;
}

// The counts equal the walk's for every pair of bounds from -12 to 12, from
// 0 to 14 and the wrong way round: N, the strata by part count and part distance, and each
// direction holding half of them.
TEST(ListIndex, CountsAsTheWalkForEveryPairOfSmallBounds) {
  std::vector<SearchBounds> cases;
  for (int32_t lower = -12; lower <= 12; ++lower) {
    for (int32_t upper = lower + 1; upper <= 12; ++upper)
      cases.push_back({lower, upper});
  }
  cases.push_back({0, 14});
  cases.push_back({7, 3});
  static ListIndex index;
  std::vector<Stratum> strata(4000);
  ListFilter rising = everyExercise();
  rising.direction = kRising;
  for (const SearchBounds &bounds : cases) {
    Tally walk;
    searchExercises(bounds, tally, &walk);
    prepareList(bounds, index);
    ASSERT_EQ(countList(index, everyExercise()), walk.total)
        << bounds.lower << ".." << bounds.upper;
    EXPECT_EQ(countList(index, rising), walk.rising) << bounds.lower << ".." << bounds.upper;
    int count = listStrata(index, everyExercise(), strata.data(), static_cast<int>(strata.size()));
    std::map<std::pair<int32_t, int64_t>, int64_t> formula;
    for (int i = 0; i < count; ++i) {
      formula[{strata[i].parts, strata[i].partDistance}] = strata[i].count;
      if (i > 0) {
        EXPECT_LT(std::make_pair(strata[i - 1].parts, strata[i - 1].partDistance),
                  std::make_pair(strata[i].parts, strata[i].partDistance));
      }
    }
    EXPECT_EQ(formula, walk.strata) << bounds.lower << ".." << bounds.upper;
  }
}

// Every exercise the walk finds, in its order.
void keep(const Exercise &e, void *context) {
  static_cast<std::vector<Candidate> *>(context)->push_back({e.a, e.b, e.parts});
}

// Takes a filter and an exercise; returns whether it passes.
bool passes(const ListFilter &filter, const Candidate &c) {
  Exercise e;
  evaluateCandidate(c, e);
  return filter.parts[c.parts] &&
         (filter.partDistance == 0 || filter.partDistance == e.partDistance) &&
         (filter.direction == kAnyDirection || (c.b.x - c.a.x) * filter.direction > 0);
}

// The ways the index reads a filter: by a plane for every filter, for
// those of many steps (as prepared), or for none.
constexpr int64_t kPlaneForEvery = 0;
constexpr int64_t kPlaneForNone = INT64_MAX;

// Every pick, under a filter, is the walk's exercise of the same number
// among those that pass, and the rank of each under the filter is that
// number; the number of each in the whole list is its place in the walk.
// So in each way of reading the filters.
TEST(ListIndex, PicksEveryExerciseAsTheWalk) {
  ListFilter threeParts = everyExercise();
  std::fill(threeParts.parts, threeParts.parts + kDivisionPointCapacity, false);
  threeParts.parts[3] = true;
  ListFilter falling = everyExercise();
  falling.direction = kFalling;
  ListFilter distanceSeven = everyExercise();
  distanceSeven.partDistance = 7;
  distanceSeven.direction = kRising;
  // A stratum of the mixed order: one n, one part distance, rising.
  ListFilter stratum = everyExercise();
  std::fill(stratum.parts, stratum.parts + kDivisionPointCapacity, false);
  stratum.parts[2] = true;
  stratum.partDistance = 3;
  stratum.direction = kRising;
  ListFilter twoOrFour = threeParts;
  twoOrFour.parts[3] = false;
  twoOrFour.parts[2] = twoOrFour.parts[4] = true;
  const struct {
    SearchBounds bounds;
    ListFilter filter;
  } cases[] = {
      {{-3, 4}, everyExercise()}, {{0, 9}, everyExercise()}, {{-6, 6}, threeParts},
      {{-6, 6}, falling},         {{-8, 7}, distanceSeven},  {{3, 11}, everyExercise()},
      {{-7, 7}, stratum},         {{-5, 5}, twoOrFour},
  };
  static ListIndex index;
  for (const int64_t wideFrom : {kPlaneForEvery, int64_t{-1}, kPlaneForNone}) {
    for (const auto &c : cases) {
      std::vector<Candidate> walk;
      searchEveryCandidate(c.bounds, keep, &walk);
      prepareList(c.bounds, index);
      if (wideFrom >= 0)
        index.wideFrom = wideFrom;
      int64_t number = 0;
      for (size_t place = 0; place < walk.size(); ++place) {
        if (!passes(c.filter, walk[place]))
          continue;
        ++number;
        ASSERT_EQ(keyOf(pickExercise(index, c.filter, number)), keyOf(walk[place]))
            << c.bounds.lower << ".." << c.bounds.upper << " #" << number << " from " << wideFrom;
        ASSERT_EQ(rankInList(index, c.filter, walk[place]), number)
            << c.bounds.lower << ".." << c.bounds.upper << " #" << number << " from " << wideFrom;
        ASSERT_EQ(numberOf(index, walk[place]), static_cast<int64_t>(place + 1))
            << c.bounds.lower << ".." << c.bounds.upper << " from " << wideFrom;
      }
      EXPECT_GT(number, 0);
      EXPECT_EQ(countList(index, c.filter), number);
    }
  }
}

// A run of sheets in the list's order asks for the numbers S, S + T,
// S + 2 T, ... of each sheet in turn, each point asked for again at the
// next sheet: with fewer points a sheet than the index holds at once, and
// with more. Each pick, and each number asked for right after it (at each
// point again one sheet later, and so held), is the walk's; with a filter
// of part counts too, as with --teile.
TEST(ListIndex, PicksSheetAfterSheetAsTheWalk) {
  const SearchBounds bounds{-7, 7};
  std::vector<Candidate> walk;
  searchEveryCandidate(bounds, keep, &walk);
  ListFilter twoOrThree = everyExercise();
  std::fill(twoOrThree.parts, twoOrThree.parts + kDivisionPointCapacity, false);
  twoOrThree.parts[2] = twoOrThree.parts[3] = true;
  static ListIndex index;
  for (const int64_t perSheet : {int64_t{kHeldPoints} - 28, int64_t{kHeldPoints} + 72}) {
    for (const ListFilter &filter : {everyExercise(), twoOrThree}) {
      std::vector<size_t> passing;
      for (size_t place = 0; place < walk.size(); ++place) {
        if (passes(filter, walk[place]))
          passing.push_back(place);
      }
      const auto total = static_cast<int64_t>(passing.size());
      const int64_t sheets = total / perSheet;
      ASSERT_GT(sheets, 3);
      prepareList(bounds, index);
      index.wideFrom = kPlaneForEvery;
      for (int64_t sheet = 1; sheet <= 4; ++sheet) {
        for (int64_t number = sheet; number <= total; number += sheets) {
          const size_t place = passing[static_cast<size_t>(number - 1)];
          ASSERT_EQ(keyOf(pickExercise(index, filter, number)), keyOf(walk[place]))
              << perSheet << " a sheet, sheet " << sheet << " #" << number;
          ASSERT_EQ(numberOf(index, walk[place]), static_cast<int64_t>(place + 1))
              << perSheet << " a sheet, sheet " << sheet << " #" << number;
        }
      }
    }
  }
}

// At -8..8 each exercise ranks within its stratum of the mixed order (its
// n and part distance, and its direction) at its place among the walk's
// exercises of that stratum and direction, the strata asked in the walk's
// order.
TEST(ListIndex, RanksEveryExerciseInItsStratumAsTheWalk) {
  const SearchBounds bounds{-8, 8};
  std::vector<Candidate> walk;
  searchEveryCandidate(bounds, keep, &walk);
  static ListIndex index;
  prepareList(bounds, index);
  std::map<std::tuple<int32_t, int64_t, int32_t>, int64_t> seen;
  for (const Candidate &c : walk) {
    Exercise e;
    evaluateCandidate(c, e);
    ListFilter filter = everyExercise();
    std::fill(filter.parts, filter.parts + kDivisionPointCapacity, false);
    filter.parts[c.parts] = true;
    filter.partDistance = static_cast<int64_t>(e.partDistance);
    filter.direction = c.b.x > c.a.x ? kRising : kFalling;
    const int64_t rank = ++seen[{c.parts, filter.partDistance, filter.direction}];
    ASSERT_EQ(rankInList(index, filter, c), rank)
        << c.parts << " " << filter.partDistance << " " << filter.direction;
  }
  EXPECT_GT(seen.size(), size_t{10});
}

// At -8..8 each exercise ranks under a filter of some part counts, its own
// among them, and any or its own direction, as the walk counts; the filters
// taken in turn are many more than the index keeps tables for.
TEST(ListIndex, RanksUnderManyFiltersInTurnAsTheWalk) {
  const SearchBounds bounds{-8, 8};
  std::vector<Candidate> walk;
  searchEveryCandidate(bounds, keep, &walk);
  static ListIndex index;
  prepareList(bounds, index);
  // seen[mask][kind]: the exercises so far with n in the mask (bit n - 2),
  // of any direction (kind 0), rising (1) or falling (2).
  constexpr int kMasks = 1 << 7;
  std::vector<std::array<int64_t, 3>> seen(kMasks, {0, 0, 0});
  for (size_t place = 0; place < walk.size(); ++place) {
    const Candidate &c = walk[place];
    const int own = 1 << (c.parts - 2);
    const int kind = c.b.x > c.a.x ? 1 : 2;
    const int mask = static_cast<int>(place * 37 % kMasks) | own;
    const bool directed = place % 2 == 1;
    ListFilter filter = everyExercise();
    for (int32_t parts = 0; parts < kDivisionPointCapacity; ++parts)
      filter.parts[parts] = parts >= 2 && parts <= 8 && (mask >> (parts - 2) & 1) != 0;
    filter.direction = directed ? (kind == 1 ? kRising : kFalling) : kAnyDirection;
    ASSERT_EQ(rankInList(index, filter, c), seen[mask][directed ? kind : 0] + 1)
        << "#" << place + 1 << " mask " << mask << " direction " << filter.direction;
    for (int m = 0; m < kMasks; ++m) {
      if ((m & own) == 0)
        continue;
      ++seen[m][0];
      ++seen[m][kind];
    }
  }
}

// The numbers the sample wants, and what the walk had there.
struct Sample {
  std::map<int64_t, Candidate> wanted;
};

bool takeSample(int64_t number, const Candidate &candidate, void *context) {
  auto &wanted = static_cast<Sample *>(context)->wanted;
  auto found = wanted.find(number);
  if (found != wanted.end())
    found->second = candidate;
  return false;
}

void none(const Exercise &, void *) {}

// At -20..20 a sample of picks, the first and the last among them, is the
// walk's exercise of the same number.
TEST(ListIndex, PicksASampleAsTheWalkAtMinusTwentyToTwenty) {
  const SearchBounds bounds{-20, 20};
  static ListIndex index;
  prepareList(bounds, index);
  const int64_t total = countList(index, everyExercise());
  Sample sample;
  for (int64_t number = 1; number <= total; number += total / 97)
    sample.wanted[number] = {};
  sample.wanted[total] = {};
  ASSERT_EQ(searchNumbered(bounds, takeSample, none, &sample), total);
  for (const auto &[number, candidate] : sample.wanted) {
    EXPECT_EQ(keyOf(pickExercise(index, everyExercise(), number)), keyOf(candidate)) << number;
    EXPECT_EQ(numberOf(index, candidate), number);
  }
}

// Beyond the walk's reach, at -100..100 and at the lowest lower bound,
// neighbouring picks I and I + 1 are accepted, follow each other in the
// order of the loops, and carry their numbers; I = 1, N - 1 and others
// spread over the list.
TEST(ListIndex, PicksNeighboursInOrderBeyondTheWalk) {
  const struct {
    SearchBounds bounds;
    int64_t spread;
  } cases[] = {{{-100, 100}, 200}, {{kMinLowerBound, 100}, 2}};
  for (const auto &c : cases) {
    static ListIndex index;
    prepareList(c.bounds, index);
    const int64_t total = countList(index, everyExercise());
    std::vector<int64_t> numbers{1, total - 1};
    for (int64_t number = 2; number < total - 1; number += total / c.spread)
      numbers.push_back(number);
    Exercise exercise;
    for (int64_t number : numbers) {
      Candidate first = pickExercise(index, everyExercise(), number);
      Candidate second = pickExercise(index, everyExercise(), number + 1);
      EXPECT_TRUE(evaluateCandidate(first, exercise)) << number;
      EXPECT_TRUE(evaluateCandidate(second, exercise)) << number + 1;
      EXPECT_LT(keyOf(first), keyOf(second)) << number;
      EXPECT_EQ(numberOf(index, first), number);
    }
  }
}

// Beyond the walk's reach, at -100..100 and at the lowest lower bound, the
// planes read as the index reads without them: a sample of picks spread
// over the list, the first and the last among them, with their ranks and
// numbers, under the whole list, a filter of part counts and, at
// -100..100, one direction (a plane without its mirror).
TEST(ListIndex, ReadsByPlanesAsWithoutBeyondTheWalk) {
  ListFilter twoOrThree = everyExercise();
  std::fill(twoOrThree.parts, twoOrThree.parts + kDivisionPointCapacity, false);
  twoOrThree.parts[2] = twoOrThree.parts[3] = true;
  ListFilter rising = everyExercise();
  rising.direction = kRising;
  const struct {
    SearchBounds bounds;
    int64_t samples;
    std::vector<ListFilter> filters;
  } cases[] = {{{-100, 100}, 24, {everyExercise(), twoOrThree, rising}},
               {{kMinLowerBound, 100}, 2, {everyExercise(), twoOrThree}}};
  static ListIndex planes, none;
  for (const auto &c : cases) {
    prepareList(c.bounds, planes);
    prepareList(c.bounds, none);
    none.wideFrom = kPlaneForNone;
    for (const ListFilter &filter : c.filters) {
      const int64_t total = countList(planes, filter);
      for (int64_t k = 0; k <= c.samples; ++k) {
        const int64_t number = 1 + (total - 1) / c.samples * k;
        const Candidate picked = pickExercise(planes, filter, number);
        ASSERT_EQ(keyOf(picked), keyOf(pickExercise(none, filter, number)))
            << c.bounds.lower << ".." << c.bounds.upper << " #" << number;
        EXPECT_EQ(rankInList(planes, filter, picked), number) << number;
        EXPECT_EQ(numberOf(planes, picked), numberOf(none, picked)) << number;
      }
    }
  }
}

} // namespace
