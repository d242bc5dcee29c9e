// SPDX-License-Identifier: MIT
#include "order.h"

#include "numbers.h"
#include "squares.h"

#include <initializer_list>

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

// Takes the distance of two places and T; returns whether they lie on
// sheets at least two apart, however they fall.
bool twoApart(int64_t distance, int64_t sheets) {
  int64_t residue = distance % sheets;
  return residue >= 2 && residue <= sheets - 2;
}

// Takes the distance of two places and T; returns whether they lie on
// different sheets.
bool apart(int64_t distance, int64_t sheets) {
  return distance % sheets != 0;
}

// Takes h and T; returns rho: the first that puts twins two sheets apart,
// else on different sheets, else 0. Twin distances are h - rho, and
// 2h - rho where rho > 0.
int64_t chooseRotation(int64_t half, int64_t sheets) {
  int64_t tries = half < sheets + 2 ? half : sheets + 2;
  for (bool (*fits)(int64_t, int64_t) : {twoApart, apart})
    for (int64_t rotation = 0; rotation < tries; ++rotation)
      if (fits(half - rotation, sheets) && (rotation == 0 || fits(2 * half - rotation, sheets)))
        return rotation;
  return 0;
}

// Takes the order and two places; returns whether their sheets are one or
// neighbours.
bool nearby(const Order &order, int64_t p, int64_t q) {
  int64_t difference = p % order.sheets - q % order.sheets;
  return difference >= -1 && difference <= 1;
}

// Takes the order, a group's places and how many; returns whether two of
// them are close.
bool troubled(const Order &order, const int64_t *places, int count) {
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (nearby(order, places[i], places[j]))
        return true;
  return false;
}

// The most places of one segment's group: a pair for each n.
constexpr int kMaxGroup = 2 * kMaxGroupMembers;

} // namespace

char *putPartCounts(char *p, const PartsFilter &filter, bool asOption) {
  if (!asOption)
    p = put(p, "n = ");
  bool first = true;
  for (int32_t low = kMinParts; low < kDivisionPointCapacity; ++low) {
    if (!keepsParts(filter, low))
      continue;
    int32_t high = low;
    while (high + 1 < kDivisionPointCapacity && keepsParts(filter, high + 1))
      ++high;
    if (!first)
      p = put(p, asOption ? "," : ", ");
    first = false;
    p = putInteger(p, low);
    if (high > low) {
      p = put(p, asOption ? "-" : " bis ");
      p = putInteger(p, high);
    }
    low = high;
  }
  return p;
}

int keepStrata(const SheetStratum *strata, int count, const PartsFilter &filter,
               SheetStratum *kept) {
  int size = 0;
  for (int i = 0; i < count; ++i)
    if (keepsParts(filter, strata[i].parts))
      kept[size++] = strata[i];
  return size;
}

void planOrder(Order &order, const SheetStratum *strata, int count, int64_t sheets) {
  order.sheets = sheets;
  order.strata = count;
  int64_t start = 0;
  for (int i = 0; i < count; ++i) {
    int64_t half = strata[i].count / 2;
    // 0.618 h in whole numbers, without overflow.
    int64_t step = half / 1000 * 618 + half % 1000 * 618 / 1000;
    if (step < 1)
      step = 1;
    while (greatestCommonDivisor(step, half) != 1)
      ++step;
    order.placed[i] = {.parts = strata[i].parts,
                       .partDistance = strata[i].partDistance,
                       .start = start,
                       .half = half,
                       .step = step % half,
                       .stepInverse = inverseModulo(step, half),
                       .shift = half / 2,
                       .rotation = chooseRotation(half, sheets)};
    start += strata[i].count;
  }
  order.total = start;
}

int32_t stratumOf(const Order &order, int32_t parts, int64_t partDistance) {
  int32_t low = 0, high = order.strata;
  while (low < high) {
    int32_t middle = (low + high) / 2;
    const PlacedStratum &s = order.placed[middle];
    if (s.parts < parts || (s.parts == parts && s.partDistance < partDistance))
      low = middle + 1;
    else
      high = middle;
  }
  if (low == order.strata || order.placed[low].parts != parts ||
      order.placed[low].partDistance != partDistance)
    return -1;
  return low;
}

Place placeAt(const Order &order, int64_t place) {
  // The last stratum that starts at or before the place.
  int32_t low = 0, high = order.strata - 1;
  while (low < high) {
    int32_t middle = (low + high + 1) / 2;
    if (order.placed[middle].start <= place)
      low = middle;
    else
      high = middle - 1;
  }
  const PlacedStratum &s = order.placed[low];
  int64_t offset = place - s.start;
  bool twin = offset >= s.half;
  if (twin)
    offset = (offset - s.half + s.rotation) % s.half;
  int64_t rank = (multiplyModulo(s.step, offset, s.half) + s.shift) % s.half + 1;
  return {.stratum = low, .rank = rank, .twin = twin};
}

int64_t placeOf(const Order &order, int32_t stratum, int64_t rank, bool twin) {
  const PlacedStratum &s = order.placed[stratum];
  int64_t scrambled = ((rank - 1 - s.shift) % s.half + s.half) % s.half;
  int64_t offset = multiplyModulo(s.stepInverse, scrambled, s.half);
  if (!twin)
    return s.start + offset;
  return s.start + s.half + (offset - s.rotation + s.half) % s.half;
}

int64_t pairOf(const Order &order, int64_t place) {
  Place at = placeAt(order, place);
  const PlacedStratum &s = order.placed[at.stratum];
  int64_t offset = place - s.start;
  int64_t paired = offset % 8 < 4 ? offset + 4 : offset - 4;
  int64_t first = paired < offset ? paired : offset;
  if (first + 4 >= 2 * s.half)
    return -1;
  return s.start + paired;
}

int64_t namedPlace(const Order &order, const GroupMember *members, int count) {
  int64_t places[kMaxGroup];
  int size = 0;
  for (int i = 0; i < count && size + 2 <= kMaxGroup; ++i) {
    places[size++] = placeOf(order, members[i].stratum, members[i].rank, false);
    places[size++] = placeOf(order, members[i].stratum, members[i].rank, true);
  }
  if (!troubled(order, places, size))
    return -1;
  // Each place in ascending order, as if exchanged with its pair.
  int64_t last = -1;
  for (int tried = 0; tried < size; ++tried) {
    int chosen = -1;
    for (int i = 0; i < size; ++i)
      if (places[i] > last && (chosen < 0 || places[i] < places[chosen]))
        chosen = i;
    last = places[chosen];
    int64_t paired = pairOf(order, last);
    if (paired < 0)
      continue;
    places[chosen] = paired;
    bool fixed = !troubled(order, places, size);
    places[chosen] = last;
    if (fixed)
      return last;
  }
  return -1;
}
