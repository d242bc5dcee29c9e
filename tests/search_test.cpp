// SPDX-License-Identifier: MIT
#include "reference_search.h"
#include "search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

// What a test keeps of each exercise a search hands on.
struct Shown {
  Point3 a;
  Point3 b;
  int parts;
  // Coordinates compare as doubles by value, so -0.0 equals 0.0, with no tolerance for rounding.
  bool operator==(const Shown &other) const {
    return std::tie(a.x, a.y, a.z, b.x, b.y, b.z, parts) ==
           std::tie(other.a.x, other.a.y, other.a.z, other.b.x, other.b.y, other.b.z, other.parts);
  }
};

// GoogleTest finds this operator through the namespace of Shown and uses it to print the entries
// when two lists differ.
std::ostream &operator<<(std::ostream &os, const Shown &s) {
  return os << "A(" << s.a.x << '|' << s.a.y << '|' << s.a.z << ") B(" << s.b.x << '|' << s.b.y
            << '|' << s.b.z << ") n=" << s.parts;
}

// Thrown by a handler to end a search after as many exercises as wanted.
struct Enough {};

// Handed to the search as the untyped context, so it must outlive the search call. The default
// limit lets a search run to its end.
struct Collector {
  std::vector<Shown> shown;
  size_t limit = std::numeric_limits<size_t>::max();
  std::vector<Exercise> kept; // whole exercises, for the first few
};

// Stores first and checks the limit afterwards: with limit 3 the third call brings the size to 3
// and throws, so exactly three entries remain. A limit of 0 would still keep one.
void collect(const Exercise &exercise, void *context) {
  Collector &collector = *static_cast<Collector *>(context);
  collector.shown.push_back({exercise.a, exercise.b, exercise.parts});
  if (collector.kept.size() < 3)
    collector.kept.push_back(exercise);
  if (collector.shown.size() >= collector.limit)
    throw Enough{};
}

using Search = void (*)(const SearchBounds &, ExerciseHandler, void *);

// The collector lives outside the try block, so what it gathered survives when Enough unwinds out
// of the search. A search that runs out before the limit returns normally with fewer entries,
// which callers have to check for themselves.
Collector run(Search search, SearchBounds bounds,
              size_t limit = std::numeric_limits<size_t>::max()) {
  Collector collector;
  collector.limit = limit;
  try {
    search(bounds, collect, &collector);
  } catch (const Enough &) {
  }
  return collector;
}

Candidate candidate(Point3 a, Point3 b, int parts) {
  return {a, b, parts};
}

// Whole here also means that the value fits a signed 32-bit integer: 2147483647 passes, while
// 2147483648 fails although it has no fraction. 2147483647.5 would truncate into the range, so its
// fraction alone must refuse it.
TEST(IsWholeNumber, DecidesByTruncationToThirtyTwoBits) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    bool whole;
  } cases[] = {
      {0.0, true},
      {-0.0, true},
      {7.0, true},
      {-7.0, true},
      {2.5, false},
      {-2.5, false},
      {1e-300, false},
      {2147483647.0, true},
      {-2147483648.0, true},
      {2147483648.0, false},
      {-2147483649.0, false},
      {2147483647.5, false},
      {-2147483648.5, false},
      {1e300, false},
      {-1e300, false},
      {inf, false},
      {-inf, false},
      {std::nan(""), false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(isWholeNumber(c.value), c.whole) << c.value;
}

// B - A is (3, 6, 6), whose length is the root of 9 + 36 + 36, so 9; three parts give the step (1,
// 2, 2) and the part distance 3.
TEST(EvaluateCandidate, FillsTheFirstDefaultExercise) {
  Exercise e;
  ASSERT_TRUE(evaluateCandidate(candidate({-5, -4, -3}, {-2, 2, 3}, 3), e));
  EXPECT_EQ(e.parts, 3);
  EXPECT_EQ(e.step.x, 1);
  EXPECT_EQ(e.step.y, 2);
  EXPECT_EQ(e.step.z, 2);
  EXPECT_EQ(e.distance, 9);
  EXPECT_EQ(e.partDistance, 3);
  const double x[] = {-5, -4, -3, -2}, y[] = {-4, -2, 0, 2}, z[] = {-3, -1, 1, 3};
  // Three parts have four division points, both ends included, hence k <= 3.
  for (int k = 0; k <= 3; ++k) {
    EXPECT_EQ(e.points.x[k], x[k]);
    EXPECT_EQ(e.points.y[k], y[k]);
    EXPECT_EQ(e.points.z[k], z[k]);
  }
}

// A row proves its rule best when nothing else is wrong with it. The rows from A.x = A.y to B.y =
// B.z keep differences such as 4, 8, 8 with length 12, which two parts divide, so the repeated
// value alone refuses them. Likewise 101 parts would give the step (1, 2, 2) and fail only by
// their number.
TEST(EvaluateCandidate, RejectsEachBrokenRule) {
  const struct {
    const char *why;
    Candidate c;
  } cases[] = {
      {"one part", candidate({-5, -4, -3}, {-2, 2, 3}, 1)},
      {"no parts", candidate({-5, -4, -3}, {-2, 2, 3}, 0)},
      {"negative parts", candidate({-5, -4, -3}, {-2, 2, 3}, -3)},
      {"more parts than points can be held", candidate({0, 1, 2}, {101, 203, 204}, 101)},
      {"distance not whole", candidate({0, 1, 2}, {3, 5, 8}, 2)},
      {"step not whole", candidate({-5, -4, -3}, {-2, 2, 3}, 2)},
      {"A.x = A.y", candidate({10, 10, 20}, {14, 18, 28}, 2)},
      {"A.x = B.z", candidate({28, 10, 20}, {32, 18, 28}, 2)},
      {"A.z = B.x", candidate({0, 10, 4}, {4, 18, 12}, 2)},
      {"B.x = B.y", candidate({0, 4, 20}, {8, 8, 28}, 2)},
      {"B.y = B.z", candidate({0, 10, 26}, {4, 18, 18}, 2)},
      {"A = B", candidate({0, 1, 2}, {0, 1, 2}, 2)},
  };
  for (const auto &c : cases) {
    Exercise e;
    EXPECT_FALSE(evaluateCandidate(c.c, e)) << c.why;
  }
  // Without a repeated value the same steps are accepted.
  Exercise e;
  EXPECT_TRUE(evaluateCandidate(candidate({0, 10, 20}, {4, 18, 28}, 2), e));
}

// The largest accepted count: 100 parts need indexes 0 to 100. The step is (1, 2, 2), so y[50] is
// -290 + 50 * 2 = -190.
TEST(EvaluateCandidate, HoldsOneHundredAndOneDivisionPoints) {
  Exercise e;
  ASSERT_TRUE(evaluateCandidate(candidate({-300, -290, -280}, {-200, -90, -80}, 100), e));
  EXPECT_EQ(e.distance, 300);
  EXPECT_EQ(e.partDistance, 3);
  EXPECT_EQ(e.points.x[0], -300);
  EXPECT_EQ(e.points.y[50], -190);
  EXPECT_EQ(e.points.x[100], -200);
  EXPECT_EQ(e.points.y[100], -90);
  EXPECT_EQ(e.points.z[100], -80);
}

// A(10|20|-1073741774), B(12|24|50): the squares add up to 2^60 + 20, whose
// root 2^30 + 9.3e-9 rounds to the whole 2^30 in double precision.
TEST(EvaluateCandidate, DecidesTheDistanceExactlyWhereDoublesRound) {
  // The differences are 2, 4 and 2^30, all even, and the six coordinates differ, so nothing but
  // the distance can refuse this candidate. Near 2^60 neighbouring doubles lie 256 apart, so the
  // added 20 is already lost in the sum.
  Candidate c = candidate({10, 20, -1073741774}, {12, 24, 50}, 2);
  double literal = std::sqrt(2.0 * 2.0 + 4.0 * 4.0 + 1073741824.0 * 1073741824.0);
  ASSERT_TRUE(isWholeNumber(literal)) << "the double root looks whole";
  Exercise e;
  EXPECT_FALSE(evaluateCandidate(c, e));
  // A true quadruple of the same size is accepted: 2^30 * (1, 2, 2), root 3 * 2^30 / 2.
  EXPECT_TRUE(evaluateCandidate(candidate({0, 1, 2}, {357913942, 715827885, 715827886}, 2), e));
  // The differences are 357913942 and twice 715827884, in the ratio 1 : 2 : 2, so the distance is
  // 3 * 357913942.
  EXPECT_EQ(e.distance, 1073741826);
}

// The acceptance rule read literally: every value in doubles.
bool acceptedLiterally(const Candidate &c) {
  const double n = c.parts;
  double dx = c.b.x - c.a.x, dy = c.b.y - c.a.y, dz = c.b.z - c.a.z;
  double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  double values[] = {c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z};
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 6; ++j)
      if (values[i] == values[j])
        return false;
  // There is no upper limit on the parts here, so this matches evaluateCandidate only for counts
  // it can hold; the comparison below draws 2 to 10.
  return c.parts >= 2 && isWholeNumber(distance) && isWholeNumber(distance / n) &&
         isWholeNumber(dx / n) && isWholeNumber(dy / n) && isWholeNumber(dz / n);
}

// Where every sum of squares stays below 2^52, doubles are exact and the
// literal rule and the exact one agree: perfect squares from the
// parametrisation of quadruples, their near misses, and random segments.
TEST(EvaluateCandidate, AgreesWithTheLiteralRuleBelowTwoToTheFiftyTwo) {
  std::mt19937_64 random(20261216);
  const double kLimit = 4503599627370496.0; // 2^52
  int accepted = 0, compared = 0;
  for (int i = 0; i < 200000; ++i) {
    // Draws from -range to range. The remainder is unsigned and must become signed before range is
    // subtracted, or small draws would wrap around.
    auto pick = [&](int64_t range) {
      return static_cast<int64_t>(random() % (2 * range + 1)) - range;
    };
    int64_t m = pick(3000), n = pick(3000), p = pick(3000), q = pick(3000);
    // The squares of these three add up to the square of m * m + n * n + p * p + q * q. For m = n
    // = q = 1 and p = 0 they are 1, 2, 2 with root 3.
    int64_t d[3] = {m * m + n * n - p * p - q * q, 2 * (m * q + n * p), 2 * (n * q - m * p)};
    if (i % 3 == 1)
      d[random() % 3] += pick(2);
    if (i % 3 == 2)
      d[0] = pick(30000000), d[1] = pick(30000000), d[2] = pick(30000000);
    double sum = double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2];
    if (sum >= kLimit)
      continue;
    int parts = 2 + static_cast<int>(random() % 9);
    // For odd i this cuts each difference towards zero to a multiple of parts: with 5 parts, 17
    // becomes 15 and -17 becomes -15. No difference grows, so the sum checked above still bounds
    // the squares.
    for (int64_t &v : d)
      v -= v % parts * (i % 2); // make most steps whole
    Point3 a{double(pick(1000000)), double(pick(1000000)), double(pick(1000000))};
    Candidate c = candidate(a, {a.x + d[0], a.y + d[1], a.z + d[2]}, parts);
    Exercise e;
    bool exact = evaluateCandidate(c, e);
    ASSERT_EQ(exact, acceptedLiterally(c)) << d[0] << ' ' << d[1] << ' ' << d[2] << " n=" << parts;
    accepted += exact;
    ++compared;
  }
  // Guards against an empty success: if nearly all candidates were refused by both rules, they
  // would agree without testing acceptance.
  EXPECT_GT(accepted, 1000);
  EXPECT_GT(compared, 100000);
}

// An empty byParts means that the split by n is not checked for that row, not that there are no
// exercises.
struct Count {
  int lower, upper;
  size_t total;
  std::map<int, size_t> byParts;
};

TEST(SearchExercises, FindsTheKnownNumberOfExercises) {
  // The count depends on where the bounds lie, not just on their width: -3..3 gives 96 and -5..1
  // gives none.
  const Count cases[] = {
      {-5, 5, 4896, {{2, 3024}, {3, 1440}, {4, 432}}},
      {-3, 3, 96, {{2, 96}}},
      {-2, 2, 0, {}},
      {0, 10, 4896, {}},
      {1, 10, 2256, {}},
      {3, 10, 48, {{3, 48}}},
      {-5, 1, 0, {}},
      {5, -5, 0, {}},
      {6, 6, 0, {}},
  };
  for (const Count &c : cases) {
    Collector got = run(searchExercises, {c.lower, c.upper});
    EXPECT_EQ(got.shown.size(), c.total) << c.lower << ".." << c.upper;
    // Numbered without deciding one of them, the same count.
    auto none = [](int64_t, const Candidate &, void *) { return false; };
    // The callback turns down each candidate, so no handler is needed; the returned count includes
    // the candidates turned down.
    EXPECT_EQ(searchNumbered({c.lower, c.upper}, none, nullptr, nullptr),
              static_cast<int64_t>(c.total))
        << c.lower << ".." << c.upper;
    std::map<int, size_t> byParts;
    for (const Shown &s : got.shown)
      ++byParts[s.parts];
    // Comparing whole maps also catches a part count that the table does not list.
    if (!c.byParts.empty()) {
      EXPECT_EQ(byParts, c.byParts) << c.lower << ".." << c.upper;
    }
  }
}

TEST(SearchExercises, StartsWithTheKnownDefaultExercises) {
  Collector got = run(searchExercises, {}, 3);
  // Must be an ASSERT, as the lines below index the results.
  ASSERT_EQ(got.shown.size(), 3u);
  EXPECT_EQ(got.shown[0], (Shown{{-5, -4, -3}, {-2, 2, 3}, 3}));
  EXPECT_EQ(got.shown[1], (Shown{{-5, -4, -3}, {-1, -2, 1}, 2}));
  EXPECT_EQ(got.shown[2], (Shown{{-5, -4, -3}, {-1, 4, 5}, 2}));
  const Exercise &first = got.kept[0];
  EXPECT_EQ(first.distance, 9);
  EXPECT_EQ(first.partDistance, 3);
  EXPECT_EQ(first.points.y[2], 0);
}

TEST(SearchExercises, ShowsOnlyDistancesSixNineAndTwelveAtTheDefaults) {
  std::set<double> distances;
  // A handler is a plain function pointer, so the lambda cannot capture the set and gets it
  // through the context.
  auto handler = [](const Exercise &e, void *context) {
    static_cast<std::set<double> *>(context)->insert(e.distance);
  };
  searchExercises({}, handler, &distances);
  EXPECT_EQ(distances, (std::set<double>{6, 9, 12}));
}

// Every pair of small bounds, L <= U + 1, against every candidate tried.
TEST(SearchExercises, MatchesEveryCandidateTriedOnSmallBounds) {
  for (int lower = -7; lower <= 4; ++lower) {
    // Starting one below lower includes reversed bounds and then a single value, where both
    // searches must agree as well.
    for (int upper = lower - 1; upper <= 7; ++upper) {
      Collector fast = run(searchExercises, {lower, upper});
      Collector every = run(searchEveryCandidate, {lower, upper});
      ASSERT_EQ(fast.shown, every.shown) << lower << ".." << upper;
    }
  }
}

// Wide bounds, compared on the exercises they start with.
struct WideBounds {
  int lower, upper;
  size_t first;
};

// How a failing case names itself: its bounds and how many exercises it compares.
void PrintTo(const WideBounds &c, std::ostream *os) {
  *os << c.lower << ".." << c.upper << ", first " << c.first << " exercises";
}

class WideSearch : public testing::TestWithParam<WideBounds> {};

TEST_P(WideSearch, MatchesEveryCandidateTried) {
  const WideBounds &c = GetParam();
  Collector fast = run(searchExercises, {c.lower, c.upper}, c.first);
  Collector every = run(searchEveryCandidate, {c.lower, c.upper}, c.first);
  // Without this check, two searches that both stopped early, or found nothing, would compare
  // equal and pass.
  ASSERT_EQ(fast.shown.size(), c.first);
  ASSERT_EQ(fast.shown, every.shown);
}

// Test names allow letters, digits and underscores only: -100..100 becomes
// minus100_to_100.
std::string nameOf(const testing::TestParamInfo<WideBounds> &info) {
  // Widened before the sign is changed, because negating the smallest int would overflow.
  auto number = [](int value) {
    return value < 0 ? "minus" + std::to_string(-static_cast<long long>(value))
                     : std::to_string(value);
  };
  return number(info.param.lower) + "_to_" + number(info.param.upper);
}

// Test names must be unique and nameOf leaves out the number of exercises, so two rows with the
// same bounds would clash.
INSTANTIATE_TEST_SUITE_P(SearchExercises, WideSearch,
                         testing::Values(WideBounds{-100, 100, 5000}, WideBounds{7, 100, 5000},
                                         WideBounds{-3, 100, 5000}, WideBounds{-2000000, 100, 100}),
                         nameOf);

} // namespace
