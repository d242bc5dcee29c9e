// SPDX-License-Identifier: MIT
// The exercise search. It takes the candidates in the order of seven nested
// loops (A.x, A.y, A.z, B.x, B.y, B.z, n) but visits only those that can be
// accepted: A and B must have six different coordinates, n must divide the
// step on every axis, and the third leg dz must complete dx*dx + dy*dy to a
// perfect square, so for each (dx, dy) the search lists those dz directly
// instead of trying every B.z. Each candidate it keeps is decided by
// evaluateCandidate before it is handed on.
#include "search.h"

#include "squares.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Bounds whose span is at most this keep what they list about each |dx| and
// each pair (|dx|, |dy|): enough for all bounds from -100 to 100.
constexpr int64_t kKeptSpan = 200;
constexpr int kKeptPairs = (kKeptSpan + 1) * (kKeptSpan + 1);
// All pairs a, b <= 200 have 20817 legs c <= 200 between them (counted);
// should they not fit, the rest are listed anew each time.
constexpr int kKeptLegCapacity = 20817;

// Whole offsets v > 0 from a coordinate, ascending; for legs dz, each with
// the greatest common divisor of |dx|, |dy| and dz.
struct Offsets {
  const uint32_t *value;
  const uint32_t *common;
  int count;
};

// One run of the search.
struct Walk {
  int64_t lower;
  int64_t upper;
  int64_t minParts;
  int64_t maxParts;
  bool keeps; // the span is at most kKeptSpan
  ExerciseHandler handler;
  void *context;
  NumberWanted wanted; // or none: every exercise is wanted, unnumbered
  int64_t *number;     // the exercises so far, when numbered
};

Exercise exercise;
uint32_t scratchLeg[kMaxCompletions];
uint32_t scratchCommon[kMaxCompletions];
// Legs of the pair (a, b) at slot a * (kKeptSpan + 1) + b; start -1 where
// the pair is not yet listed.
int32_t legStart[kKeptPairs];
int32_t legCount[kKeptPairs];
uint32_t keptLeg[kKeptLegCapacity];
uint32_t keptCommon[kKeptLegCapacity];
int keptLegs;
// The partners b of a: the |dy| that have legs with |dx| = a.
int32_t partnerStart[kKeptSpan + 1];
int32_t partnerCount[kKeptSpan + 1];
uint32_t keptPartner[kKeptPairs];
int keptPartners;

// Takes a common divisor g of the steps' numerators; returns whether some
// allowed part count divides it.
bool admitsParts(const Walk &walk, uint64_t g) {
  for (int64_t n = walk.minParts; n <= walk.maxParts && static_cast<uint64_t>(n) <= g; ++n) {
    if (g % n == 0)
      return true;
  }
  return false;
}

// Takes |dx| and |dy| and the largest leg of interest; lists the legs that
// an allowed part count fits into scratch and returns them.
Offsets listLegs(const Walk &walk, uint32_t a, uint32_t b, uint64_t limit) {
  uint64_t g = greatestCommonDivisor(a, b);
  if (!admitsParts(walk, g))
    return {scratchLeg, scratchCommon, 0};
  int count = listSquareCompletions(a, b, limit, scratchLeg);
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    uint64_t shared = greatestCommonDivisor(g, scratchLeg[i]);
    if (!admitsParts(walk, shared))
      continue;
    scratchLeg[kept] = scratchLeg[i];
    scratchCommon[kept] = static_cast<uint32_t>(shared);
    ++kept;
  }
  return {scratchLeg, scratchCommon, kept};
}

// Takes |dx| and |dy| within kKeptSpan; returns their legs up to the span,
// listed on first use.
Offsets keptLegsOf(const Walk &walk, uint32_t a, uint32_t b) {
  int slot = static_cast<int>(a * (kKeptSpan + 1) + b);
  if (legStart[slot] < 0) {
    Offsets legs = listLegs(walk, a, b, walk.upper - walk.lower);
    if (keptLegs + legs.count > kKeptLegCapacity)
      return legs;
    std::copy(legs.value, legs.value + legs.count, keptLeg + keptLegs);
    std::copy(legs.common, legs.common + legs.count, keptCommon + keptLegs);
    legStart[slot] = keptLegs;
    legCount[slot] = legs.count;
    keptLegs += legs.count;
  }
  return {keptLeg + legStart[slot], keptCommon + legStart[slot], legCount[slot]};
}

// Takes |dx| within kKeptSpan; returns its partners, listed on first use.
Offsets keptPartnersOf(const Walk &walk, uint32_t a) {
  if (partnerStart[a] < 0) {
    partnerStart[a] = keptPartners;
    for (uint32_t b = 1; b <= walk.upper - walk.lower; ++b) {
      if (keptLegsOf(walk, a, b).count > 0)
        keptPartner[keptPartners++] = b;
    }
    partnerCount[a] = keptPartners - partnerStart[a];
  }
  return {keptPartner + partnerStart[a], nullptr, partnerCount[a]};
}

// Takes offsets, a centre coordinate and a visitor; calls visit(coordinate,
// index) for every centre - value and centre + value within the bounds, in
// ascending order of the coordinate.
template <typename Visit>
void visitAround(const Walk &walk, const Offsets &offsets, int64_t centre, Visit visit) {
  int64_t below = centre - walk.lower, above = walk.upper - centre;
  for (int i = offsets.count - 1; i >= 0; --i) {
    if (offsets.value[i] <= below)
      visit(centre - offsets.value[i], i);
  }
  for (int i = 0; i < offsets.count && offsets.value[i] <= above; ++i)
    visit(centre + offsets.value[i], i);
}

// Takes A, B and the common divisor of the steps' numerators; hands on the
// exercise for every allowed n that divides it, ascending. Numbered, it
// counts each and decides only those wanted.
void offer(const Walk &walk, const Point3 &a, const Point3 &b, uint32_t common) {
  for (int64_t n = walk.minParts; n <= walk.maxParts && n <= common; ++n) {
    if (common % n != 0)
      continue;
    Candidate candidate{.a = a, .b = b, .parts = static_cast<int32_t>(n)};
    if (walk.wanted && !walk.wanted(++*walk.number, candidate, walk.context))
      continue;
    if (evaluateCandidate(candidate, exercise))
      walk.handler(exercise, walk.context);
  }
}

// Takes A, B.x and B.y (five different values) and the legs of their
// (|dx|, |dy|); hands on every exercise with them, in the order of B.z, n.
void searchLine(const Walk &walk, int64_t ax, int64_t ay, int64_t az, int64_t bx, int64_t by,
                const Offsets &legs) {
  Point3 a{double(ax), double(ay), double(az)};
  visitAround(walk, legs, az, [&](int64_t bz, int i) {
    if (bz != ax && bz != ay && bz != bx && bz != by)
      offer(walk, a, {double(bx), double(by), double(bz)}, legs.common[i]);
  });
}

// Takes A (three different coordinates); hands on every exercise from it.
void searchFrom(const Walk &walk, int64_t ax, int64_t ay, int64_t az) {
  for (int64_t bx = walk.lower; bx <= walk.upper; ++bx) {
    if (bx == ax || bx == ay || bx == az)
      continue;
    uint64_t a = static_cast<uint64_t>(std::abs(bx - ax));
    if (a > kMaxRoot || !admitsParts(walk, a))
      continue;
    if (walk.keeps) {
      Offsets partners = keptPartnersOf(walk, static_cast<uint32_t>(a));
      visitAround(walk, partners, ay, [&](int64_t by, int i) {
        if (by != ax && by != az && by != bx)
          searchLine(walk, ax, ay, az, bx, by,
                     keptLegsOf(walk, static_cast<uint32_t>(a), partners.value[i]));
      });
      continue;
    }
    uint64_t room = static_cast<uint64_t>(std::max(az - walk.lower, walk.upper - az));
    for (int64_t by = walk.lower; by <= walk.upper; ++by) {
      uint64_t b = static_cast<uint64_t>(std::abs(by - ay));
      if (by == ax || by == ay || by == az || by == bx || b > kMaxRoot)
        continue;
      searchLine(walk, ax, ay, az, bx, by,
                 listLegs(walk, static_cast<uint32_t>(a), static_cast<uint32_t>(b), room));
    }
  }
}

// Takes the bounds, the handler, its context and, to number the exercises,
// a test of the numbers wanted and the count; walks every candidate.
void walkAll(const SearchBounds &bounds, ExerciseHandler handler, void *context,
             NumberWanted wanted, int64_t *number) {
  Walk walk{.lower = bounds.lower,
            .upper = bounds.upper,
            .minParts = std::max<int64_t>(bounds.lower, kMinParts),
            .maxParts = std::min<int64_t>(bounds.upper, kDivisionPointCapacity - 1),
            .keeps = int64_t{bounds.upper} - bounds.lower <= kKeptSpan,
            .handler = handler,
            .context = context,
            .wanted = wanted,
            .number = number};
  // Six different coordinates need six different values.
  if (walk.upper - walk.lower < 5 || walk.minParts > walk.maxParts)
    return;
  if (walk.keeps) {
    std::fill(legStart, legStart + kKeptPairs, -1);
    std::fill(partnerStart, partnerStart + kKeptSpan + 1, -1);
    keptLegs = keptPartners = 0;
  }
  for (int64_t ax = walk.lower; ax <= walk.upper; ++ax) {
    for (int64_t ay = walk.lower; ay <= walk.upper; ++ay) {
      if (ay == ax)
        continue;
      for (int64_t az = walk.lower; az <= walk.upper; ++az) {
        if (az != ax && az != ay)
          searchFrom(walk, ax, ay, az);
      }
    }
  }
}

} // namespace

void searchExercises(const SearchBounds &bounds, ExerciseHandler handler, void *context) {
  walkAll(bounds, handler, context, nullptr, nullptr);
}

int64_t searchNumbered(const SearchBounds &bounds, NumberWanted wanted, ExerciseHandler handler,
                       void *context) {
  int64_t number = 0;
  walkAll(bounds, handler, context, wanted, &number);
  return number;
}
