// SPDX-License-Identifier: MIT
#include "graded_order.h"

#include "scramble.h"
#include "squares.h"

#include <algorithm>

namespace {

// A stratum (n, d) in the run of its n.
struct GradedStratum {
  int64_t partDistance;
  int64_t half;  // h, its exercises with B.x > A.x
  int64_t quota; // the places it has in the run
  int64_t start; // where they begin
  Scramble scramble;
};

// One n kept, its share of a sheet and its run.
struct GradedParts {
  int32_t parts;
  int32_t share; // m, 0 when K is smaller than the n kept
  int32_t slot;  // the first slot of its tasks on a sheet, from 0
  int32_t first; // its strata, first to end - 1
  int32_t end;
  int64_t halves; // h_n
  int64_t turn;   // how far its columns are turned against the first n's
};

// The plan of the graded order.
struct GradedPlan {
  SearchBounds bounds;
  int64_t sheets;   // T
  int64_t pairs;    // P
  Scramble columns; // the column of each pair
  int32_t partsCount;
  GradedParts parts[kDivisionPointCapacity];
  GradedStratum strata[kMaxStrata];
  GradedLimit limit;
};
GradedPlan plan;

// Takes the i-th of count n kept and K; returns its share m (rule 1).
int32_t shareOf(int32_t i, int32_t count, int32_t perSheet) {
  return perSheet / count + (i < perSheet % count ? 1 : 0);
}

// Takes K; returns T for the n kept (rule 2), and in bounding the n (its
// index) whose exercises fill the fewest sheets.
int64_t sheetsFor(int32_t perSheet, int32_t &bounding) {
  int64_t sheets = -1;
  for (int32_t i = 0; i < plan.partsCount; ++i) {
    int32_t share = shareOf(i, plan.partsCount, perSheet);
    if (share == 0)
      continue;
    if (sheets < 0 || plan.parts[i].halves / share < sheets) {
      sheets = plan.parts[i].halves / share;
      bounding = i;
    }
  }
  return sheets < 0 ? 0 : sheets;
}

// Takes the strata of one n (their h) and the places its run needs;
// sets their quotas (rule 3).
void cutToQuotas(GradedStratum *strata, int32_t count, int64_t places) {
  auto held = [&](int64_t cut) {
    int64_t sum = 0;
    for (int32_t i = 0; i < count; ++i)
      sum += std::min(strata[i].half, cut);
    return sum;
  };
  int64_t low = 0, high = 0;
  for (int32_t i = 0; i < count; ++i)
    high = std::max(high, strata[i].half);
  // The least cut that holds the places.
  while (low < high) {
    int64_t middle = low + (high - low) / 2;
    if (held(middle) >= places)
      high = middle;
    else
      low = middle + 1;
  }
  int64_t over = held(low) - places;
  int64_t start = 0;
  for (int32_t i = count - 1; i >= 0; --i) {
    strata[i].quota = std::min(strata[i].half, low);
    if (over > 0 && strata[i].half >= low) {
      --strata[i].quota;
      --over;
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    strata[i].start = start;
    start += strata[i].quota;
  }
}

// Takes an n kept and a pair; returns the pair's column in either half of
// the n's run.
int64_t columnOf(const GradedParts &n, int64_t pair) {
  return (rankAt(plan.columns, pair) - 1 + n.turn) % plan.pairs;
}

// Takes an n kept and a column; returns the pair that takes it.
int64_t pairOf(const GradedParts &n, int64_t column) {
  return offsetOf(plan.columns, (column - n.turn + plan.pairs) % plan.pairs + 1);
}

// Takes an n kept, a pair and whether its second sheet is meant; returns
// whether that sheet takes the upper half of the n's run.
bool takesUpperHalf(const GradedParts &n, int64_t pair, bool second) {
  return second != (columnOf(n, pair) % 2 == 1);
}

// Takes an n kept and a place of its run; returns the sheet (1 to T) that
// holds it.
int64_t sheetOfPlace(const GradedParts &n, int64_t place) {
  const int64_t half = plan.pairs * n.share;
  if (place >= 2 * half)
    return plan.sheets;
  const bool upper = place >= half;
  const int64_t column = (upper ? place - half : place) / n.share;
  const bool second = upper != (column % 2 == 1);
  return 2 * pairOf(n, column) + (second ? 2 : 1);
}

// Takes an n kept, a pair, whether the upper half is meant, and j;
// returns the place of the pair's j-th task of that n in that half.
int64_t placeIn(const GradedParts &n, int64_t pair, bool upper, int32_t j) {
  return (upper ? plan.pairs * n.share : 0) + columnOf(n, pair) * n.share + j;
}

// Takes an n kept, a sheet and j; returns the place of its j-th task of
// that n.
int64_t placeOf(const GradedParts &n, int64_t sheet, int32_t j) {
  if (sheet > 2 * plan.pairs)
    return 2 * plan.pairs * n.share + j;
  const int64_t pair = (sheet - 1) / 2;
  return placeIn(n, pair, takesUpperHalf(n, pair, (sheet - 1) % 2 == 1), j);
}

// Takes an n kept and a place; returns the place it is paired with in
// rule 5, or -1.
int64_t pairedPlace(const GradedParts &n, int64_t place) {
  const int64_t half = plan.pairs * n.share;
  if (place >= 2 * half)
    return -1;
  const bool upper = place >= half;
  const int64_t inHalf = upper ? place - half : place;
  const int64_t other = pairOf(n, inHalf / n.share) ^ 1;
  if (other >= plan.pairs)
    return -1;
  return placeIn(n, other, upper, static_cast<int32_t>(inHalf % n.share));
}

// Takes an n kept and a place; returns its stratum.
int32_t stratumAt(const GradedParts &n, int64_t place) {
  const GradedStratum *begin = plan.strata + n.first, *end = plan.strata + n.end;
  const GradedStratum *at = std::upper_bound(
      begin, end, place, [](int64_t p, const GradedStratum &s) { return p < s.start; });
  return static_cast<int32_t>(at - plan.strata) - 1;
}

// Takes an n kept and a part distance; returns its stratum, or -1.
int32_t stratumOf(const GradedParts &n, int64_t partDistance) {
  const GradedStratum *begin = plan.strata + n.first, *end = plan.strata + n.end;
  const GradedStratum *at =
      std::lower_bound(begin, end, partDistance,
                       [](const GradedStratum &s, int64_t d) { return s.partDistance < d; });
  if (at == end || at->partDistance != partDistance)
    return -1;
  return static_cast<int32_t>(at - plan.strata);
}

// Takes an n kept and a place; returns the exercise there (rule 3).
Candidate exerciseAt(ListIndex &list, const GradedParts &n, int64_t place) {
  const GradedStratum &s = plan.strata[stratumAt(n, place)];
  int64_t offset = place - s.start;
  Candidate rising =
      pickExercise(list, risingFilter(n.parts, s.partDistance), rankAt(s.scramble, offset));
  return offset % 2 == 0 ? rising : twinOf(rising);
}

// One place of a segment's group: its n (the index of it kept) and place.
struct GroupPlace {
  int32_t parts;
  int64_t place;
};

// Takes a group's places, how many, and one of them moved to another
// sheet (or none, -1); returns whether two of them are close.
bool troubled(const GroupPlace *places, int count, int moved, int64_t movedTo) {
  for (int i = 0; i < count; ++i) {
    int64_t sheet =
        i == moved ? movedTo : sheetOfPlace(plan.parts[places[i].parts], places[i].place);
    for (int k = i + 1; k < count; ++k) {
      int64_t other =
          k == moved ? movedTo : sheetOfPlace(plan.parts[places[k].parts], places[k].place);
      if ((sheet - 1) / 2 == (other - 1) / 2)
        return true;
    }
  }
  return false;
}

// Takes the index, an n kept, a place and the exercise there; returns the
// place its segment's group names in rule 5, or -1.
int64_t namedPlace(ListIndex &list, int32_t parts, int64_t place, const Candidate &exercise) {
  const Candidate rising = exercise.b.x > exercise.a.x ? exercise : twinOf(exercise);
  const auto dx = static_cast<int64_t>(rising.b.x - rising.a.x);
  const auto dy = static_cast<int64_t>(rising.b.y - rising.a.y);
  const auto dz = static_cast<int64_t>(rising.b.z - rising.a.z);
  const auto length = static_cast<int64_t>(integerSquareRoot(squaredDistanceOf(rising)));
  GroupPlace places[kDivisionPointCapacity];
  int count = 0;
  for (int32_t i = 0; i < plan.partsCount; ++i) {
    const GradedParts &n = plan.parts[i];
    if (n.share == 0 || dx % n.parts != 0 || dy % n.parts != 0 || dz % n.parts != 0 ||
        length % n.parts != 0)
      continue;
    if (i == parts) {
      places[count++] = {.parts = i, .place = place};
      continue;
    }
    int32_t stratum = stratumOf(n, length / n.parts);
    if (stratum < 0)
      continue;
    const GradedStratum &s = plan.strata[stratum];
    Candidate sibling{.a = rising.a, .b = rising.b, .parts = n.parts};
    int64_t offset =
        offsetOf(s.scramble, rankInList(list, risingFilter(n.parts, s.partDistance), sibling));
    if (offset < s.quota)
      places[count++] = {.parts = i, .place = s.start + offset};
  }
  if (count < 2 || !troubled(places, count, -1, 0))
    return -1;
  // Each place by ascending n and place, as if exchanged with its pair:
  // the places come by ascending n already.
  for (int i = 0; i < count; ++i) {
    const GradedParts &n = plan.parts[places[i].parts];
    int64_t paired = pairedPlace(n, places[i].place);
    if (paired < 0)
      continue;
    if (!troubled(places, count, i, sheetOfPlace(n, paired)))
      return places[i].parts == parts ? places[i].place : -1;
  }
  return -1;
}

// Takes the tasks of one n on a sheet and how many; sorts them by
// ascending length, keeping the order of equal ones (a handful: by
// insertion).
void sortByLength(KeptExercise *tasks, int32_t count) {
  for (int32_t i = 1; i < count; ++i) {
    const KeptExercise moved = tasks[i];
    const uint64_t length = squaredDistanceOf(moved.candidate);
    int32_t at = i;
    for (; at > 0 && squaredDistanceOf(tasks[at - 1].candidate) > length; --at)
      tasks[at] = tasks[at - 1];
    tasks[at] = moved;
  }
}

// Takes the list's counts and K; plans the graded order and returns the
// listing: T sheets of K exercises each.
Listing planGraded(const ListCounts &counts, int32_t perSheet) {
  plan.bounds = counts.bounds;
  plan.partsCount = 0;
  for (int i = 0; i < counts.count; ++i) {
    const SheetStratum &s = counts.strata[i];
    if (plan.partsCount == 0 || plan.parts[plan.partsCount - 1].parts != s.parts)
      plan.parts[plan.partsCount++] = {
          .parts = s.parts, .share = 0, .slot = 0, .first = i, .end = i, .halves = 0, .turn = 0};
    GradedParts &n = plan.parts[plan.partsCount - 1];
    n.end = i + 1;
    n.halves += s.count / 2;
    plan.strata[i] = {.partDistance = s.partDistance,
                      .half = s.count / 2,
                      .quota = 0,
                      .start = 0,
                      .scramble = makeScramble(s.count / 2)};
  }
  int32_t bounding = 0;
  plan.sheets = sheetsFor(perSheet, bounding);
  plan.limit = {.parts = plan.partsCount > 0 ? plan.parts[bounding].parts : 0,
                .mostPerSheet = perSheet};
  while (plan.limit.mostPerSheet > 0 && sheetsFor(plan.limit.mostPerSheet, bounding) == 0)
    --plan.limit.mostPerSheet;
  plan.pairs = plan.sheets / 2;
  plan.columns = makeScramble(std::max<int64_t>(plan.pairs, 1));
  int32_t slot = 0;
  for (int32_t i = 0; i < plan.partsCount; ++i) {
    GradedParts &n = plan.parts[i];
    n.share = shareOf(i, plan.partsCount, perSheet);
    n.slot = slot;
    n.turn = plan.pairs > 0 ? i * (plan.pairs / plan.partsCount) % plan.pairs : 0;
    slot += n.share;
    if (plan.sheets > 0 && n.share > 0)
      cutToQuotas(plan.strata + n.first, n.end - n.first, plan.sheets * n.share);
  }
  Listing listing = makeListing(plan.sheets * perSheet, perSheet, counts.whole);
  listing.kept = counts.kept;
  return listing;
}

// Takes the listing and a run of sheets; keeps their exercises in the
// graded order: first what each place holds, then their numbers.
void gatherGraded(const Listing &listing, int64_t first, int64_t last, KeptExercise *kept,
                  const Progress &progress) {
  ListIndex &list = preparedIndex(plan.bounds);
  const int64_t count = (last - first + 1) * listing.perSheet;
  int64_t done = 0;
  for (int64_t sheet = first; sheet <= last; ++sheet) {
    for (int32_t i = 0; i < plan.partsCount; ++i) {
      const GradedParts &n = plan.parts[i];
      for (int32_t j = 0; j < n.share; ++j) {
        if (progress.report != nullptr)
          progress.report(done++, 2 * count, progress.context);
        int64_t place = placeOf(n, sheet, j);
        Candidate chosen = exerciseAt(list, n, place);
        int64_t paired = pairedPlace(n, place);
        if (paired >= 0) {
          Candidate other = exerciseAt(list, n, paired);
          if (namedPlace(list, i, place, chosen) == place ||
              namedPlace(list, i, paired, other) == paired)
            chosen = other;
        }
        kept[(sheet - first) * listing.perSheet + n.slot + j] = {.number = 0, .candidate = chosen};
      }
      sortByLength(kept + (sheet - first) * listing.perSheet + n.slot, n.share);
    }
  }
  // The numbers, reported as the second half of the way.
  struct Half {
    const Progress *whole;
    int64_t count;
  } half{.whole = &progress, .count = count};
  Progress numbering{.report = nullptr, .context = &half};
  if (progress.report != nullptr)
    numbering.report = [](int64_t done, int64_t whole, void *context) {
      const Half &h = *static_cast<const Half *>(context);
      // Walks report by the list's numbers, picks by the exercises.
      const double part = whole > 0 ? static_cast<double>(done) / static_cast<double>(whole) : 0;
      h.whole->report(h.count + static_cast<int64_t>(part * static_cast<double>(h.count)),
                      2 * h.count, h.whole->context);
    };
  numberKept(plan.bounds, listing.whole, kept, count, numbering);
}

} // namespace

const OrderRule kGradedRule = {.plan = planGraded, .gather = gatherGraded};

GradedLimit gradedLimit() {
  return plan.limit;
}
