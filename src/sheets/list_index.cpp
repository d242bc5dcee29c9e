// SPDX-License-Identifier: MIT
// Counting and picking exercises of the list by formula. For one step
// e = n * d the points A whose B = A + e lies within the bounds form a box;
// two of the six coordinates are equal just when a difference A.i - A.j of
// two of A's coordinates takes one of four values (A.i = A.j, A.i = B.j,
// B.i = A.j, B.i = B.j; A.i = B.i cannot happen, as d has no zero
// component). Inclusion and exclusion over at most four values for each of
// the three pairs counts the box less those planes: each term is the box
// cut down to the points where some differences are fixed, a product of
// intersections of shifted ranges. Along one axis each term is a constant
// on a range, so one pass over the steps also gives the count per A.x.
//
// The count sums over the triples of legs |dx| <= |dy| <= |dz| and the part
// counts: the count of a step is the same for every order of its legs (the
// axes trade places) and for the reversed step (the twin), so four signs
// per triple suffice. For -100..100 that is 2,318 pairs (triple, n), so
// 9,272 steps of at most 61 terms each.
//
// A pick or a rank narrows down A.x, then A.y, then A.z, then the
// exercise among those of its one A (by B.x, B.y, B.z, n). How depends on
// how many signed steps pass the filter (95,016 for the whole list at
// -100..100, 3,048,312 at -1000..100; a stratum has a few dozen to some
// thousands):
//
// - Few (below wideFrom, span^2 / 8): a table of the exercises per A.x,
//   kept for the last 64 such filters; per call a pass over the steps for
//   A.x (per A.y) and one for A.x and A.y (per A.z, keeping the steps that
//   fit), and the exercises of the one A ordered.
// - Many: a plane, the exercises per (A.x, A.y), kept for the last two
//   such filters. Each term of a step is a rectangle or a diagonal
//   segment in (A.x, A.y), so one pass over the steps with dx > 0 (the
//   others mirror them through the centre of the box) adds differences to
//   two arrays, summed once along rows and columns and once along
//   diagonals. It costs about as much as two passes of the first kind, and
//   each call then finds A.x and A.y in the plane, in O(span). The steps
//   are visited as strides, their legs once for all the n that make them
//   (7,635 for the 11,877 legs at -100..100): a stride's exercises at a
//   point are the same for each n. A.z then takes one pass over the
//   strides that fit A.x and A.y: a pick counts them per A.z; a rank adds
//   up, per stride and both signs of dz at once, the z below A.z less
//   those that A.x, A.y (per |dz|, once a call), B.x and B.y rule out
//   (countBelow), some 0.1 ms at -100..100 and 3 ms at -1000..100.
// - The exercises of one A, per dx, are held for the last 128 points
//   picked, or ranked twice among the last 128 ranks (per plane): the
//   list's order asks for the numbers S, S + T, S + 2 T, ... of K places
//   on each of a run of sheets, so the next sheet's exercise at a place is
//   mostly at the same A. Such a call takes the exercises of A with one dx
//   alone, and orders them.
//
// Memory, all of it allocated by prepareList: at -100..100 2.1 MB, at
// -1000..100 50 MB. Of that, 24 MB is room for the exercises of one A of a
// filter of few steps, reached only up to what such a filter has; the two
// planes with the room to build one are 15 MB (4 bytes a cell: a cell
// counts at most (span + 1) * steps < 2^32 exercises), the legs and
// strides 5 MB, the held points 2 MB, the triples 2 MB.
#include "list_index.h"

#include "squares.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// A closed range of whole numbers; empty when high < low.
struct Range {
  int64_t low;
  int64_t high;
};

// Takes a range; returns how many numbers it holds.
int64_t sizeOf(Range range) {
  return range.high >= range.low ? range.high - range.low + 1 : 0;
}

// Takes two ranges; returns their intersection.
Range meet(Range a, Range b) {
  return {.low = std::max(a.low, b.low), .high = std::min(a.high, b.high)};
}

// Takes a range and an offset; returns the range moved by it.
Range shift(Range range, int64_t by) {
  return {.low = range.low + by, .high = range.high + by};
}

// Takes a range and a value; returns whether the range holds it.
bool holds(Range range, int64_t value) {
  return value >= range.low && value <= range.high;
}

// The pairs of axes whose differences A.i - A.j are excluded.
constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};

// For one step e = n * d: the ranges of A's coordinates that keep B within
// the bounds, and for each pair (i, j) of kPairs the values of A.i - A.j
// that would make two coordinates equal, each once.
struct Planes {
  Range box[3];
  int64_t excluded[3][4];
  int count[3];
};

// Takes the bounds and a step; returns its planes.
Planes planesOf(const SearchBounds &bounds, const int64_t step[3]) {
  Planes planes;
  for (int k = 0; k < 3; ++k)
    planes.box[k] = {.low = std::max<int64_t>(bounds.lower, bounds.lower - step[k]),
                     .high = std::min<int64_t>(bounds.upper, bounds.upper - step[k])};
  // Two of the four values coincide just when |e_i| = |e_j|.
  for (int p = 0; p < 3; ++p) {
    int64_t ei = step[kPairs[p][0]], ej = step[kPairs[p][1]];
    int64_t *values = planes.excluded[p];
    int &count = planes.count[p];
    count = 0;
    values[count++] = 0;
    values[count++] = ej;
    if (ei != -ej)
      values[count++] = -ei;
    if (ei != ej)
      values[count++] = ej - ei;
  }
  return planes;
}

// Takes the planes of a step and a sink; calls sink(range, weight) for the
// terms of the inclusion and exclusion, as ranges of A.x: the points A of
// the step with A.x = v are the sum of the weights of the ranges that hold
// v. A term fixes a difference of one, two or three pairs; with all three
// fixed consistently its points are those of the term that fixes x - y and
// x - z alone, with the opposite sign, so both are left out.
template <typename Sink> void visitTerms(const Planes &planes, Sink sink) {
  const Range &xs = planes.box[0], &ys = planes.box[1], &zs = planes.box[2];
  const int64_t *xy = planes.excluded[0], *xz = planes.excluded[1], *yz = planes.excluded[2];
  const int nxy = planes.count[0], nxz = planes.count[1], nyz = planes.count[2];
  // No plane, and one of y and z: the same for every A.x.
  int64_t free = sizeOf(ys) * sizeOf(zs);
  for (int k = 0; k < nyz; ++k)
    free -= sizeOf(meet(ys, shift(zs, yz[k])));
  sink(xs, free);
  for (int i = 0; i < nxy; ++i) {
    // x = y + xy[i]: one plane, or two with x - z or y - z.
    Range tied = meet(xs, shift(ys, xy[i]));
    if (sizeOf(tied) == 0)
      continue;
    sink(tied, -sizeOf(zs));
    for (int j = 0; j < nxz; ++j) {
      if (std::find(yz, yz + nyz, xz[j] - xy[i]) == yz + nyz)
        sink(meet(tied, shift(zs, xz[j])), 1);
    }
    for (int k = 0; k < nyz; ++k)
      sink(meet(tied, shift(zs, xy[i] + yz[k])), 1);
  }
  for (int j = 0; j < nxz; ++j) {
    // x = z + xz[j]: one plane, or two with y - z.
    Range tied = meet(xs, shift(zs, xz[j]));
    if (sizeOf(tied) == 0)
      continue;
    sink(tied, -sizeOf(ys));
    for (int k = 0; k < nyz; ++k)
      sink(meet(tied, shift(ys, xz[j] - yz[k])), 1);
  }
}

// Takes the planes of a step; returns how many points A it has.
int64_t countPoints(const Planes &planes) {
  int64_t count = 0;
  visitTerms(planes, [&](Range along, int64_t weight) { count += weight * sizeOf(along); });
  return count;
}

// Takes a filter, a part count and a part distance; returns whether they
// pass it (the direction aside).
bool passes(const ListFilter &filter, int32_t parts, int64_t partDistance) {
  return filter.parts[parts] && (filter.partDistance == 0 || filter.partDistance == partDistance);
}

// The signs of a step up to the twin's: the first leg rising.
constexpr int kHalfSigns[4][3] = {{1, 1, 1}, {1, 1, -1}, {1, -1, 1}, {1, -1, -1}};

// Takes the index, a part count and a triple of legs; returns how many
// exercises have that part count and a step of those legs, in any order
// and with any signs.
int64_t countTriple(const ListIndex &index, int32_t parts, const LegTriple &triple) {
  int64_t sum = 0;
  for (const auto &signs : kHalfSigns) {
    int64_t step[3];
    for (int k = 0; k < 3; ++k)
      step[k] = int64_t{signs[k]} * triple.order[0][k] * parts;
    sum += countPoints(planesOf(index.bounds, step));
  }
  return 2 * triple.orderCount * sum;
}

// Takes the index, a filter and a visitor; calls visit(parts, triple) for
// every part count and triple of legs that pass the filter and fit within
// the span: for a part distance, only the triples of that length.
template <typename Visit>
void visitPassingTriples(const ListIndex &index, const ListFilter &filter, Visit visit) {
  for (int32_t parts = index.minParts; parts <= index.maxParts; ++parts) {
    if (!filter.parts[parts])
      continue;
    const int64_t reach = index.span / parts;
    if (filter.partDistance != 0) {
      if (filter.partDistance < 0 ||
          filter.partDistance + 1 >= static_cast<int64_t>(index.lengthStart.size()))
        return;
      const auto length = static_cast<size_t>(filter.partDistance);
      for (int32_t k = index.lengthStart[length]; k < index.lengthStart[length + 1]; ++k) {
        const LegTriple &triple = index.triples[static_cast<size_t>(index.byLength[k])];
        if (triple.order[0][2] <= reach)
          visit(parts, triple);
      }
      continue;
    }
    for (const LegTriple &triple : index.triples) {
      if (triple.order[0][2] > reach)
        break;
      visit(parts, triple);
    }
  }
}

// Takes the index, a filter and a visitor; calls visit(step, parts) for
// every signed step n * d that passes the filter.
template <typename Visit>
void visitSteps(const ListIndex &index, const ListFilter &filter, Visit visit) {
  visitPassingTriples(index, filter, [&](int32_t parts, const LegTriple &triple) {
    for (int o = 0; o < triple.orderCount; ++o) {
      const int64_t legs[3] = {int64_t{triple.order[o][0]} * parts,
                               int64_t{triple.order[o][1]} * parts,
                               int64_t{triple.order[o][2]} * parts};
      for (int signs = 0; signs < 8; ++signs) {
        const int64_t step[3] = {signs & 1 ? -legs[0] : legs[0], signs & 2 ? -legs[1] : legs[1],
                                 signs & 4 ? -legs[2] : legs[2]};
        if (filter.direction * step[0] < 0)
          continue;
        visit(step, parts);
      }
    }
  });
}

// Takes the index and a filter; returns how many signed steps pass it.
int64_t countSteps(const ListIndex &index, const ListFilter &filter) {
  int64_t count = 0;
  visitPassingTriples(index, filter,
                      [&](int32_t, const LegTriple &triple) { count += 8 * triple.orderCount; });
  return filter.direction == kAnyDirection ? count : count / 2;
}

// Takes the row and a range and weight along it, both relative to the
// lower bound; adds the weight on the range to the row's differences.
void addRange(HeapArray<int64_t> &row, int64_t lower, Range range, int64_t weight) {
  if (sizeOf(range) == 0)
    return;
  row[static_cast<size_t>(range.low - lower)] += weight;
  row[static_cast<size_t>(range.high - lower + 1)] -= weight;
}

// Takes the row of differences; turns it into the values.
void sumUp(HeapArray<int64_t> &row) {
  for (size_t k = 1; k < row.size(); ++k)
    row[k] += row[k - 1];
}

// Takes the planes of a step and A.x; adds to the row, per A.y, how many
// points A of the step have that A.x and A.y.
void addAlongY(ListIndex &index, const Planes &planes, int64_t ax) {
  if (!holds(planes.box[0], ax))
    return;
  const Range &ys = planes.box[1], &zs = planes.box[2];
  // The z ruled out by A.x alone.
  int64_t fixed[4];
  int fixedCount = 0;
  for (int i = 0; i < planes.count[1]; ++i) {
    int64_t z = ax - planes.excluded[1][i];
    if (holds(zs, z))
      fixed[fixedCount++] = z;
  }
  int64_t base = sizeOf(zs) - fixedCount;
  // The z left for one A.y: those not ruled out by A.x nor by A.y.
  auto left = [&](int64_t ay) {
    int64_t count = base;
    for (int j = 0; j < planes.count[2]; ++j) {
      int64_t z = ay - planes.excluded[2][j];
      if (holds(zs, z) && std::find(fixed, fixed + fixedCount, z) == fixed + fixedCount)
        --count;
    }
    return count;
  };
  HeapArray<int64_t> &row = index.row;
  int64_t lower = index.bounds.lower;
  addRange(row, lower, ys, base);
  for (int j = 0; j < planes.count[2]; ++j)
    addRange(row, lower, meet(ys, shift(zs, planes.excluded[2][j])), -1);
  for (int i = 0; i < fixedCount; ++i) {
    for (int j = 0; j < planes.count[2]; ++j) {
      int64_t ay = fixed[i] + planes.excluded[2][j];
      if (holds(ys, ay))
        addRange(row, lower, {.low = ay, .high = ay}, 1);
    }
  }
  // The A.y that A.x rules out hold nothing.
  for (int i = 0; i < planes.count[0]; ++i) {
    int64_t ay = ax - planes.excluded[0][i];
    if (holds(ys, ay))
      addRange(row, lower, {.low = ay, .high = ay}, -left(ay));
  }
}

// Takes a step, A.x and A.y, which with B.x and B.y are four different
// values within the bounds; adds to the row, per A.z, how many points A of
// the step have them.
void addAlongZ(ListIndex &index, const int64_t step[3], int64_t ax, int64_t ay) {
  const int64_t bx = ax + step[0], by = ay + step[1];
  const int64_t lower = index.bounds.lower, upper = index.bounds.upper;
  const Range zs{.low = std::max(lower, lower - step[2]), .high = std::min(upper, upper - step[2])};
  addRange(index.row, lower, zs, 1);
  // A.z or B.z on one of A.x, A.y, B.x, B.y.
  const int64_t taken[4] = {ax, ay, bx, by};
  int64_t ruled[8];
  int ruledCount = 0;
  for (int64_t value : taken) {
    for (int64_t z : {value, value - step[2]}) {
      if (holds(zs, z) && std::find(ruled, ruled + ruledCount, z) == ruled + ruledCount) {
        ruled[ruledCount++] = z;
        addRange(index.row, lower, {.low = z, .high = z}, -1);
      }
    }
  }
}

// Takes two filters; returns whether they let the same exercises pass.
bool sameFilter(const ListFilter &p, const ListFilter &q) {
  return p.partDistance == q.partDistance && p.direction == q.direction &&
         std::equal(p.parts, p.parts + kDivisionPointCapacity, q.parts);
}

// Takes the index and a filter; returns the exercises that pass it below
// each A.x, from the table kept for it or filled in place of the least
// recently used.
const HeapArray<int64_t> &firstsOf(ListIndex &index, const ListFilter &filter) {
  FirstsTable *chosen = &index.tables[0];
  for (FirstsTable &table : index.tables) {
    if (table.used != 0 && sameFilter(table.filter, filter)) {
      table.used = ++index.clock;
      return table.firsts;
    }
    if (table.used < chosen->used)
      chosen = &table;
  }
  std::fill(index.row.begin(), index.row.end(), 0);
  visitSteps(index, filter, [&](const int64_t step[3], int32_t) {
    visitTerms(planesOf(index.bounds, step), [&](Range along, int64_t weight) {
      addRange(index.row, index.bounds.lower, along, weight);
    });
  });
  sumUp(index.row);
  HeapArray<int64_t> &firsts = chosen->firsts;
  firsts[0] = 0;
  for (size_t k = 1; k < firsts.size(); ++k)
    firsts[k] = firsts[k - 1] + index.row[k - 1];
  chosen->filter = filter;
  chosen->used = ++index.clock;
  return firsts;
}

// Takes the index, a filter and A.x; fills the row with the exercises that
// pass per A.y.
void countAlongY(ListIndex &index, const ListFilter &filter, int64_t ax) {
  std::fill(index.row.begin(), index.row.end(), 0);
  visitSteps(index, filter, [&](const int64_t step[3], int32_t) {
    if (holds({.low = index.bounds.lower, .high = index.bounds.upper}, ax + step[0]))
      addAlongY(index, planesOf(index.bounds, step), ax);
  });
  sumUp(index.row);
}

// Takes the index, a filter, A.x and A.y; keeps in index.offsets the steps
// that pass with B.x and B.y within the bounds and A.x, A.y, B.x, B.y
// different, fills the row with their exercises per A.z and returns how
// many steps it kept.
size_t countAlongZ(ListIndex &index, const ListFilter &filter, int64_t ax, int64_t ay) {
  std::fill(index.row.begin(), index.row.end(), 0);
  const Range bounds{.low = index.bounds.lower, .high = index.bounds.upper};
  size_t count = 0;
  visitSteps(index, filter, [&](const int64_t step[3], int32_t parts) {
    const int64_t bx = ax + step[0], by = ay + step[1];
    if (!holds(bounds, bx) || !holds(bounds, by) || ax == ay || ax == by || bx == ay || bx == by)
      return;
    index.offsets[count++] = {.dx = static_cast<int16_t>(step[0]),
                              .dy = static_cast<int16_t>(step[1]),
                              .dz = static_cast<int16_t>(step[2]),
                              .parts = static_cast<int16_t>(parts)};
    addAlongZ(index, step, ax, ay);
  });
  sumUp(index.row);
  return count;
}

// Takes two exercises of one A; returns whether the first comes first in
// the list: by B.x, B.y, B.z, n.
bool comesFirst(const Offset &p, const Offset &q) {
  if (p.dx != q.dx)
    return p.dx < q.dx;
  if (p.dy != q.dy)
    return p.dy < q.dy;
  if (p.dz != q.dz)
    return p.dz < q.dz;
  return p.parts < q.parts;
}

// Takes the index, the steps that countAlongZ kept and A; keeps of them
// those whose exercise from A is accepted, in no particular order, and
// returns how many.
size_t keepFrom(ListIndex &index, size_t count, const int64_t a[3]) {
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    const Offset &step = index.offsets[i];
    const int64_t bz = a[2] + step.dz;
    if (bz < index.bounds.lower || bz > index.bounds.upper || bz == a[0] || bz == a[1] ||
        bz == a[2] || bz == a[0] + step.dx || bz == a[1] + step.dy || a[2] == a[0] + step.dx ||
        a[2] == a[1] + step.dy)
      continue;
    index.offsets[kept++] = step;
  }
  return kept;
}

// Takes the row of counts per coordinate and an index into them (1 to their
// sum); returns the coordinate it falls on, and makes number relative to it.
int64_t findAlong(const ListIndex &index, int64_t &number) {
  for (size_t k = 0; k + 1 < index.row.size(); ++k) {
    if (number <= index.row[k])
      return index.bounds.lower + static_cast<int64_t>(k);
    number -= index.row[k];
  }
  return index.bounds.upper; // not reached for a number within the count
}

// Takes the row of counts per coordinate and a coordinate; returns the
// sum below it.
int64_t sumBelow(const ListIndex &index, int64_t coordinate) {
  int64_t sum = 0;
  for (int64_t k = 0; k < coordinate - index.bounds.lower; ++k)
    sum += index.row[static_cast<size_t>(k)];
  return sum;
}

// The filters of many steps: a plane of their exercises per (A.x, A.y),
// and passes over the steps that fit one (A.x, A.y).

// Takes the planes of a step and two sinks; calls rect(xs, ys, weight) and
// diagonal(c, xs, weight) for the terms of the inclusion and exclusion as
// shapes in (A.x, A.y): the points A of the step with A.x = u, A.y = v are
// the sum of the weights of the rectangles xs by ys that hold (u, v) and of
// the diagonals A.x - A.y = c whose range of A.x holds u. The terms are
// those of visitTerms.
template <typename Rect, typename Diagonal>
void visitPlaneTerms(const Planes &planes, Rect rect, Diagonal diagonal) {
  const Range &xs = planes.box[0], &ys = planes.box[1], &zs = planes.box[2];
  const int64_t *xy = planes.excluded[0], *xz = planes.excluded[1], *yz = planes.excluded[2];
  const int nxy = planes.count[0], nxz = planes.count[1], nyz = planes.count[2];
  rect(xs, ys, sizeOf(zs));
  for (int k = 0; k < nyz; ++k)
    rect(xs, meet(ys, shift(zs, yz[k])), -1);
  for (int i = 0; i < nxy; ++i) {
    Range tied = meet(xs, shift(ys, xy[i]));
    if (sizeOf(tied) == 0)
      continue;
    diagonal(xy[i], tied, -sizeOf(zs));
    for (int j = 0; j < nxz; ++j) {
      if (std::find(yz, yz + nyz, xz[j] - xy[i]) == yz + nyz)
        diagonal(xy[i], meet(tied, shift(zs, xz[j])), 1);
    }
    for (int k = 0; k < nyz; ++k)
      diagonal(xy[i], meet(tied, shift(zs, xy[i] + yz[k])), 1);
  }
  for (int j = 0; j < nxz; ++j) {
    Range tied = meet(xs, shift(zs, xz[j]));
    if (sizeOf(tied) == 0)
      continue;
    rect(tied, ys, -1);
    for (int k = 0; k < nyz; ++k)
      diagonal(xz[j] - yz[k], meet(tied, shift(ys, xz[j] - yz[k])), 1);
  }
}

// Takes the index, a plane and its filter; fills the plane: the exercises
// per (A.x, A.y), from differences along rows and columns (the rectangles)
// and along diagonals, all modulo 2^32, in which every true count fits.
// A filter of either direction holds -d with d, whose exercises are those
// of d with every point mirrored through the centre of the box: only the
// steps with dx > 0 are visited, and each cell gets its mirror's count.
void buildPlane(ListIndex &index, PlaneTable &plane, const ListFilter &filter) {
  const int64_t lower = index.bounds.lower, span = index.span, wide = span + 2;
  uint32_t *cells = plane.cells.data, *diagonals = index.diagonals.data;
  std::fill(plane.cells.begin(), plane.cells.end(), 0);
  std::fill(index.diagonals.begin(), index.diagonals.end(), 0);
  auto cell = [&](int64_t x, int64_t y) {
    return static_cast<size_t>((x - lower) * wide + y - lower);
  };
  uint32_t times = 1; // how many n of the stride visited pass
  auto rect = [&](Range xs, Range ys, int64_t weight) {
    if (sizeOf(xs) == 0 || sizeOf(ys) == 0)
      return;
    const auto w = static_cast<uint32_t>(weight) * times;
    cells[cell(xs.low, ys.low)] += w;
    cells[cell(xs.low, ys.high + 1)] -= w;
    cells[cell(xs.high + 1, ys.low)] -= w;
    cells[cell(xs.high + 1, ys.high + 1)] += w;
  };
  auto diagonal = [&](int64_t c, Range xs, int64_t weight) {
    if (sizeOf(xs) == 0)
      return;
    const auto w = static_cast<uint32_t>(weight) * times;
    diagonals[cell(xs.low, xs.low - c)] += w;
    diagonals[cell(xs.high + 1, xs.high + 1 - c)] -= w;
  };
  // How many n of each stride pass: the legs of one stride follow each
  // other.
  std::fill(plane.times.begin(), plane.times.end(), 0);
  size_t at = 0;
  for (const Legs &legs : index.legs) {
    const Stride &stride = index.strides[at];
    if (legs.x != stride.x || legs.y != stride.y || legs.z != stride.z)
      ++at;
    plane.times[at] += passes(filter, legs.parts, legs.length);
  }
  const bool mirrored = filter.direction == kAnyDirection;
  for (size_t i = 0; i < index.strides.size(); ++i) {
    const Stride &stride = index.strides[i];
    if (plane.times[i] == 0)
      continue;
    for (int signs = 0; signs < 8; ++signs) {
      const int64_t step[3] = {signs & 1 ? -stride.x : stride.x, signs & 2 ? -stride.y : stride.y,
                               signs & 4 ? -stride.z : stride.z};
      if ((mirrored && step[0] < 0) || filter.direction * step[0] < 0)
        continue;
      times = plane.times[i];
      visitPlaneTerms(planesOf(index.bounds, step), rect, diagonal);
    }
  }
  const auto side = static_cast<size_t>(span + 1), row = static_cast<size_t>(wide);
  for (size_t i = 0; i < side; ++i) {
    for (size_t j = 0; j < side; ++j) {
      uint32_t &sum = cells[i * row + j];
      if (i > 0)
        sum += cells[(i - 1) * row + j];
      if (j > 0)
        sum += cells[i * row + j - 1];
      if (i > 0 && j > 0)
        sum -= cells[(i - 1) * row + j - 1];
      if (i > 0 && j > 0)
        diagonals[i * row + j] += diagonals[(i - 1) * row + j - 1];
    }
  }
  for (size_t i = 0; i < side; ++i) {
    for (size_t j = 0; j < side; ++j)
      cells[i * row + j] += diagonals[i * row + j];
  }
  if (mirrored) {
    for (size_t i = 0; i < side; ++i) {
      for (size_t j = 0; j < side; ++j) {
        const size_t here = i * row + j, there = (side - 1 - i) * row + side - 1 - j;
        if (here <= there)
          cells[here] = cells[there] = cells[here] + cells[there];
      }
    }
  }
  plane.firsts[0] = 0;
  for (size_t i = 0; i < side; ++i) {
    int64_t sum = 0;
    for (size_t j = 0; j < side; ++j)
      sum += cells[i * row + j];
    plane.firsts[i + 1] = plane.firsts[i] + sum;
  }
  plane.filter = filter;
  for (HeldPoint &held : plane.held)
    held.used = 0;
  std::fill(plane.asked.begin(), plane.asked.end(), lower - 1);
  plane.nextAsked = 0;
}

// Takes the index and a filter; returns the plane that reads it (built in
// place of the least recently used when the filter has at least wideFrom
// steps and is not yet there), or nullptr when its firsts table does.
PlaneTable *planeFor(ListIndex &index, const ListFilter &filter) {
  if (index.planes.size() == 0)
    return nullptr;
  PlaneTable *chosen = &index.planes[0];
  for (PlaneTable &plane : index.planes) {
    if (plane.used != 0 && sameFilter(plane.filter, filter)) {
      plane.used = ++index.clock;
      return &plane;
    }
    if (plane.used < chosen->used)
      chosen = &plane;
  }
  for (const FirstsTable &table : index.tables) {
    if (table.used != 0 && sameFilter(table.filter, filter))
      return nullptr;
  }
  if (countSteps(index, filter) < index.wideFrom)
    return nullptr;
  buildPlane(index, *chosen, filter);
  chosen->used = ++index.clock;
  return chosen;
}

// Takes the index, a plane, A.x and A.y; returns the exercises of the
// plane's filter before (A.x, A.y) in the list.
int64_t beforeCell(const ListIndex &index, const PlaneTable &plane, int64_t ax, int64_t ay) {
  const auto i = static_cast<size_t>(ax - index.bounds.lower);
  const uint32_t *row = plane.cells.data + i * static_cast<size_t>(index.span + 2);
  int64_t sum = plane.firsts[i];
  for (int64_t j = 0; j < ay - index.bounds.lower; ++j)
    sum += row[j];
  return sum;
}

// Takes the index, a plane, its filter, A.x and A.y (different) and a
// visitor; calls visit(dx, dy, dz, times) for every signed stride that
// passes the filter with times of its n, with B.x and B.y within the
// bounds and A.x, A.y, B.x, B.y all different.
template <typename Visit>
void visitFitting(const ListIndex &index, const PlaneTable &plane, const ListFilter &filter,
                  int64_t ax, int64_t ay, Visit visit) {
  const int64_t lower = index.bounds.lower, upper = index.bounds.upper;
  for (int64_t sx = 1; sx >= -1; sx -= 2) {
    if (filter.direction * sx < 0)
      continue;
    const int64_t reach = std::min(sx > 0 ? upper - ax : ax - lower, index.span);
    if (reach <= 0)
      continue;
    const uint32_t end = index.stridesUpTo[static_cast<size_t>(reach)];
    for (uint32_t i = 0; i < end; ++i) {
      const Stride &stride = index.strides[i];
      const int32_t times = plane.times[i];
      const int64_t dx = sx * stride.x, bx = ax + dx;
      if (times == 0 || bx == ay)
        continue;
      for (int64_t dy : {int64_t{stride.y}, -int64_t{stride.y}}) {
        const int64_t by = ay + dy;
        if (by < lower || by > upper || by == ax || by == bx)
          continue;
        visit(dx, dy, int64_t{stride.z}, times);
        visit(dx, dy, -int64_t{stride.z}, times);
      }
    }
  }
}

// For one step that fits (A.x, A.y): the A.z it allows and the values of
// A and B it must not meet.
struct Fit {
  int64_t low; // A.z within the bounds with B.z too
  int64_t high;
  int64_t taken[4]; // A.x, A.y, B.x, B.y
};

// Takes the index, A.x, A.y and a step that fits them; returns its fit.
Fit fitOf(const ListIndex &index, int64_t ax, int64_t ay, int64_t dx, int64_t dy, int64_t dz) {
  return {.low = std::max<int64_t>(index.bounds.lower, index.bounds.lower - dz),
          .high = std::min<int64_t>(index.bounds.upper, index.bounds.upper - dz),
          .taken = {ax, ay, ax + dx, ay + dy}};
}

// Takes a fit and a value; returns whether A or B has it as x or y.
bool isTaken(const Fit &fit, int64_t value) {
  return value == fit.taken[0] || value == fit.taken[1] || value == fit.taken[2] ||
         value == fit.taken[3];
}

// Takes a fit, its step's dz and A.z; returns whether the step is an
// exercise of that A.
bool fitsAt(const Fit &fit, int64_t dz, int64_t az) {
  return az >= fit.low && az <= fit.high && !isTaken(fit, az) && !isTaken(fit, az + dz);
}

// Takes a fit, A, a step that fits A.x and A.y, its n and one exercise of
// A or nullptr; returns how many of the step's exercises have a smaller A.z
// than A, or A itself and come before that exercise. The z a step allows
// below A.z are a range less the z on one of the four values of A and B
// and those whose B.z is on one of them.
int64_t stepBelow(const Fit &fit, const int64_t a[3], int64_t dx, int64_t dy, int64_t dz,
                  int32_t parts, const Offset *own) {
  const int64_t top = std::min(fit.high, a[2] - 1);
  int64_t below = std::max<int64_t>(0, top - fit.low + 1);
  for (int64_t value : fit.taken) {
    below -= value >= fit.low && value <= top;
    const int64_t before = value - dz;
    below -= before >= fit.low && before <= top && !isTaken(fit, before);
  }
  if (own != nullptr && fitsAt(fit, dz, a[2]) &&
      comesFirst({.dx = static_cast<int16_t>(dx),
                  .dy = static_cast<int16_t>(dy),
                  .dz = static_cast<int16_t>(dz),
                  .parts = static_cast<int16_t>(parts)},
                 *own))
    ++below;
  return below;
}

// Takes the index, a plane, its filter, A and one of its exercises or
// nullptr; returns how many exercises that pass the filter have the A.x
// and A.y of A and a smaller A.z, or A itself and come before that
// exercise: as stepBelow summed over the strides that fit, times their n,
// with both signs of dz at once.
// A step rules out the z on A.x, A.y, B.x, B.y (the values V) and those
// whose B.z is on one of them (V - dz). What A.x, A.y and A.z rule out
// depends on |dz| alone and is counted once per call. A z ruled out twice
// is in V and in V - dz: dz is the difference of two values of V, and
// such a z, counted twice, is given back once. The steps with the dx of
// that exercise are counted one sign at a time.
int64_t countBelow(ListIndex &index, const PlaneTable &plane, const ListFilter &filter,
                   const int64_t a[3], const Offset *own) {
  const int32_t lower = index.bounds.lower, upper = index.bounds.upper;
  const auto x = static_cast<int32_t>(a[0]), y = static_cast<int32_t>(a[1]),
             z = static_cast<int32_t>(a[2]);
  // Whether value is a z below A.z that a step with that dz allows. Here
  // and in ruled the tests are joined with & rather than &&: which way
  // they go depends on the data, and a branch that guesses wrong costs
  // more than the tests.
  auto allows = [&](int32_t value, int32_t dz) {
    return int32_t{value >= std::max(lower, lower - dz)} &
           int32_t{value <= std::min({upper, upper - dz, z - 1})};
  };
  // Per |dz|: the z below A.z that A.x and A.y leave, and the signs of dz
  // whose B.z is within the bounds and on neither, both signs of dz.
  HeapArray<int64_t> &lefts = index.row;
  for (int32_t r = 1; r <= index.span; ++r) {
    int32_t below = 0, mine = 0;
    for (int32_t dz : {r, -r}) {
      below += std::max(0, std::min({upper, upper - dz, z - 1}) - std::max(lower, lower - dz) + 1) -
               allows(x, dz) - allows(y, dz) - (allows(x - dz, dz) & int32_t{x - dz != y}) -
               (allows(y - dz, dz) & int32_t{y - dz != x});
      mine += z + dz >= lower && z + dz <= upper && z + dz != x && z + dz != y;
    }
    lefts[static_cast<size_t>(r)] = int64_t{below} << 2 | mine;
  }
  // The z below A.z that B.x or B.y = v rules out, both signs of dz: v
  // itself, and the z whose B.z is v.
  auto ruled = [&](int32_t v, int32_t r) {
    const int32_t under = v < z, fromLower = r <= v - lower;
    return under * (int32_t{r <= upper - v} + fromLower) + (fromLower & int32_t{r > v - z}) +
           int32_t{r < z - v};
  };
  // For two values u, v of V with v - u = d and |d| = |dz|: the z ruled
  // out twice when dz is d or -d, given back. Rare, but for |dz| = |dx|
  // or |dy| (two equal legs), whose legs come last among those of one |dx|.
  auto twice = [&](int32_t u, int32_t v) { return int32_t{u < z} + int32_t{v < z}; };
  const int32_t ownDx = own != nullptr ? own->dx : -index.span - 1;
  int64_t count = 0;
  for (int32_t sx = 1; sx >= -1; sx -= 2) {
    if (filter.direction * sx < 0)
      continue;
    const int32_t reach = std::min<int32_t>(sx > 0 ? upper - x : x - lower, index.span);
    if (reach <= 0)
      continue;
    auto countStride = [&](uint32_t i) {
      const Stride &stride = index.strides[i];
      const int32_t times = plane.times[i], r = stride.z, dx = sx * stride.x, bx = x + dx;
      if (times == 0 || bx == y || dx == ownDx)
        return;
      const int64_t left = lefts[static_cast<size_t>(r)];
      int32_t fromX = static_cast<int32_t>(left >> 2) - ruled(bx, r);
      if (r == stride.x)
        fromX += twice(x, bx);
      if (r == std::abs(bx - y))
        fromX += twice(y, bx);
      // This A's exercises of the step come before own by dx: those with
      // B.z within the bounds and on none of V.
      const int32_t sooner = dx < ownDx && z != bx;
      const int32_t mineX = static_cast<int32_t>(left & 3) - int32_t{r == std::abs(bx - z)};
      auto pairWith = [&](int32_t dy) {
        const int32_t by = y + dy;
        if (by < lower || by > upper || by == x || by == bx)
          return 0;
        int32_t pair = fromX - ruled(by, r);
        if (sooner && z != by)
          pair += mineX - int32_t{r == std::abs(by - z)};
        if (r == stride.y)
          pair += twice(y, by);
        if (r == std::abs(by - x))
          pair += twice(x, by);
        if (r == std::abs(bx - by))
          pair += twice(bx, by);
        return pair;
      };
      count += int64_t{times} * (pairWith(stride.y) + pairWith(-stride.y));
    };
    // Within one |dx| the strides go by |dy|, in two runs: those too long
    // for either sign of dy end each run.
    const int32_t reachY = std::max(upper - y, y - lower);
    for (int32_t leg = 1; leg <= reach; ++leg) {
      const auto at = static_cast<size_t>(leg);
      for (const auto &[from, to] : {std::pair{index.stridesUpTo[at - 1], index.twiceFrom[at]},
                                     std::pair{index.twiceFrom[at], index.stridesUpTo[at]}}) {
        for (uint32_t i = from; i < to && index.strides[i].y <= reachY; ++i)
          countStride(i);
      }
    }
  }
  // The steps with own's dx, one n and one sign at a time.
  if (own == nullptr || filter.direction * own->dx < 0)
    return count;
  const int32_t leg = std::abs(own->dx), bx = x + own->dx;
  if (bx == y)
    return count;
  for (uint32_t i = index.legsUpTo[static_cast<size_t>(leg - 1)];
       i < index.legsUpTo[static_cast<size_t>(leg)]; ++i) {
    const Legs &legs = index.legs[i];
    if (!passes(filter, legs.parts, legs.length))
      continue;
    for (int32_t dy : {int32_t{legs.y}, -int32_t{legs.y}}) {
      const int32_t by = y + dy;
      if (by < lower || by > upper || by == x || by == bx)
        continue;
      for (int32_t dz : {int32_t{legs.z}, -int32_t{legs.z}})
        count +=
            stepBelow(fitOf(index, x, y, own->dx, dy, dz), a, own->dx, dy, dz, legs.parts, own);
    }
  }
  return count;
}

// Takes the index, a plane, its filter, A.x and A.y (different); fills the
// row with the exercises that pass per A.z.
void countFittingAlongZ(ListIndex &index, const PlaneTable &plane, const ListFilter &filter,
                        int64_t ax, int64_t ay) {
  std::fill(index.row.begin(), index.row.end(), 0);
  const int64_t lower = index.bounds.lower;
  visitFitting(index, plane, filter, ax, ay,
               [&](int64_t dx, int64_t dy, int64_t dz, int32_t times) {
                 const Fit fit = fitOf(index, ax, ay, dx, dy, dz);
                 addRange(index.row, lower, {.low = fit.low, .high = fit.high}, times);
                 for (int64_t value : fit.taken) {
                   if (value >= fit.low && value <= fit.high)
                     addRange(index.row, lower, {.low = value, .high = value}, -times);
                   const int64_t before = value - dz;
                   if (before >= fit.low && before <= fit.high && !isTaken(fit, before))
                     addRange(index.row, lower, {.low = before, .high = before}, -times);
                 }
               });
  sumUp(index.row);
}

// Takes the index, a plane and a held point; returns that point's
// exercises per dx.
int32_t *byStepOf(ListIndex &index, PlaneTable &plane, const HeldPoint &held) {
  const auto slot = static_cast<size_t>(&held - plane.held.begin());
  return plane.byStep.data + slot * static_cast<size_t>(2 * index.span + 2);
}

// Takes the index, a plane, its filter, A and the exercises that pass
// before A; holds A in the plane, in place of the point least recently
// used, with its exercises per dx, and returns it.
HeldPoint &holdPoint(ListIndex &index, PlaneTable &plane, const ListFilter &filter,
                     const int64_t a[3], int64_t before) {
  HeldPoint *chosen = plane.held.begin();
  for (HeldPoint &held : plane.held) {
    if (held.used < chosen->used)
      chosen = &held;
  }
  int32_t *byStep = byStepOf(index, plane, *chosen);
  const auto size = static_cast<size_t>(2 * index.span + 2);
  std::fill(byStep, byStep + size, 0);
  visitFitting(index, plane, filter, a[0], a[1],
               [&](int64_t dx, int64_t dy, int64_t dz, int32_t times) {
                 if (fitsAt(fitOf(index, a[0], a[1], dx, dy, dz), dz, a[2]))
                   byStep[static_cast<size_t>(dx + index.span + 1)] += times;
               });
  for (size_t k = 1; k < size; ++k)
    byStep[k] += byStep[k - 1];
  std::copy(a, a + 3, chosen->point);
  chosen->before = before;
  chosen->count = byStep[size - 1];
  chosen->used = ++index.clock;
  return *chosen;
}

// Takes the index, a filter, A and a step dx; keeps in index.sameStep the
// exercises of A with that dx that pass, in no particular order, and
// returns how many.
size_t gatherSameStep(ListIndex &index, const ListFilter &filter, const int64_t a[3], int64_t dx) {
  const int64_t lower = index.bounds.lower, upper = index.bounds.upper;
  const int64_t leg = dx < 0 ? -dx : dx;
  const size_t first = index.legsUpTo[static_cast<size_t>(leg - 1)];
  const size_t end = index.legsUpTo[static_cast<size_t>(leg)];
  size_t count = 0;
  for (size_t i = first; i < end; ++i) {
    const Legs &legs = index.legs[i];
    if (!passes(filter, legs.parts, legs.length))
      continue;
    for (int signs = 0; signs < 4; ++signs) {
      const int64_t dy = signs & 1 ? -legs.y : legs.y, dz = signs & 2 ? -legs.z : legs.z;
      const int64_t bx = a[0] + dx, by = a[1] + dy;
      if (by < lower || by > upper || bx == a[1] || by == a[0] || by == bx ||
          !fitsAt(fitOf(index, a[0], a[1], dx, dy, dz), dz, a[2]))
        continue;
      index.sameStep[count++] = {.dx = static_cast<int16_t>(dx),
                                 .dy = static_cast<int16_t>(dy),
                                 .dz = static_cast<int16_t>(dz),
                                 .parts = legs.parts};
    }
  }
  return count;
}

// Takes the index, a plane, a point it holds, its filter and an index into
// the point's exercises (1 to their count); returns that exercise.
Candidate pickHeld(ListIndex &index, PlaneTable &plane, HeldPoint &held, const ListFilter &filter,
                   int64_t number) {
  held.used = ++index.clock;
  const int32_t *byStep = byStepOf(index, plane, held);
  const int32_t *above = std::lower_bound(byStep, byStep + 2 * index.span + 2, number);
  const int64_t dx = (above - byStep) - 1 - index.span;
  number -= *(above - 1);
  const size_t count = gatherSameStep(index, filter, held.point, dx);
  auto found = index.sameStep.begin() + (number - 1);
  std::nth_element(index.sameStep.begin(), found,
                   index.sameStep.begin() + static_cast<std::ptrdiff_t>(count), comesFirst);
  const int64_t *a = held.point;
  return {.a = {double(a[0]), double(a[1]), double(a[2])},
          .b = {double(a[0] + found->dx), double(a[1] + found->dy), double(a[2] + found->dz)},
          .parts = found->parts};
}

// Takes the index, a plane, a point it holds, its filter and an exercise
// of that point; returns its rank in the list among those that pass.
int64_t rankHeld(ListIndex &index, PlaneTable &plane, HeldPoint &held, const ListFilter &filter,
                 const Offset &own) {
  held.used = ++index.clock;
  int64_t rank = held.before + byStepOf(index, plane, held)[own.dx + index.span];
  const size_t count = gatherSameStep(index, filter, held.point, own.dx);
  for (size_t i = 0; i < count; ++i)
    rank += comesFirst(index.sameStep[i], own);
  return rank + 1;
}

// Takes the index, the plane of a filter, the filter and an index (1 to
// countList); returns that exercise. Its point is held for the picks
// that follow.
Candidate pickByPlane(ListIndex &index, PlaneTable &plane, const ListFilter &filter,
                      int64_t number) {
  for (HeldPoint &held : plane.held) {
    if (held.used != 0 && number > held.before && number <= held.before + held.count)
      return pickHeld(index, plane, held, filter, number - held.before);
  }
  const int64_t whole = number;
  auto above = std::lower_bound(plane.firsts.begin() + 1, plane.firsts.end(), number);
  const int64_t ax = index.bounds.lower + (above - plane.firsts.begin()) - 1;
  number -= *(above - 1);
  const uint32_t *row = plane.cells.data + static_cast<size_t>(ax - index.bounds.lower) *
                                               static_cast<size_t>(index.span + 2);
  int64_t ay = index.bounds.lower;
  for (; number > row[ay - index.bounds.lower]; ++ay)
    number -= row[ay - index.bounds.lower];
  countFittingAlongZ(index, plane, filter, ax, ay);
  const int64_t az = findAlong(index, number);
  const int64_t a[3] = {ax, ay, az};
  HeldPoint &held = holdPoint(index, plane, filter, a, whole - number);
  return pickHeld(index, plane, held, filter, number);
}

// Takes the index, the plane of a filter, the filter and an accepted
// candidate that passes it; returns its rank. A point ranked twice among
// the last kHeldPoints ranks is held for the ranks that follow there.
int64_t rankByPlane(ListIndex &index, PlaneTable &plane, const ListFilter &filter,
                    const Candidate &candidate) {
  const int64_t a[3] = {static_cast<int64_t>(candidate.a.x), static_cast<int64_t>(candidate.a.y),
                        static_cast<int64_t>(candidate.a.z)};
  const Offset own{.dx = static_cast<int16_t>(candidate.b.x - candidate.a.x),
                   .dy = static_cast<int16_t>(candidate.b.y - candidate.a.y),
                   .dz = static_cast<int16_t>(candidate.b.z - candidate.a.z),
                   .parts = static_cast<int16_t>(candidate.parts)};
  for (HeldPoint &held : plane.held) {
    if (held.used != 0 && std::equal(a, a + 3, held.point))
      return rankHeld(index, plane, held, filter, own);
  }
  const int64_t *asked = plane.asked.data;
  for (size_t k = 0; k < plane.asked.size(); k += 3) {
    if (std::equal(a, a + 3, asked + k)) {
      const int64_t before =
          beforeCell(index, plane, a[0], a[1]) + countBelow(index, plane, filter, a, nullptr);
      return rankHeld(index, plane, holdPoint(index, plane, filter, a, before), filter, own);
    }
  }
  std::copy(a, a + 3, plane.asked.data + plane.nextAsked);
  plane.nextAsked = (plane.nextAsked + 3) % plane.asked.size();
  return beforeCell(index, plane, a[0], a[1]) + countBelow(index, plane, filter, a, &own) + 1;
}

// The third legs listed for one pair of legs.
uint32_t scratchLegs[kMaxCompletions];

// Takes the largest leg wanted and a visitor; calls visit(triple) for every
// triple of legs a <= b <= c up to it whose squares add up to a square,
// by a, then b, then c, each with its orders of legs.
template <typename Visit> void visitTriples(int64_t reach, Visit visit) {
  for (int64_t a = 1; a <= reach; ++a) {
    for (int64_t b = a; b <= reach; ++b) {
      int count = listSquareCompletions(static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                                        static_cast<uint64_t>(reach), scratchLegs);
      for (int i = 0; i < count; ++i) {
        int64_t c = scratchLegs[i];
        if (c < b)
          continue;
        LegTriple triple{};
        triple.length =
            static_cast<int32_t>(integerSquareRoot(static_cast<uint64_t>(a * a + b * b + c * c)));
        int32_t order[3] = {static_cast<int32_t>(a), static_cast<int32_t>(b),
                            static_cast<int32_t>(c)};
        do {
          std::copy(order, order + 3, triple.order[triple.orderCount++]);
        } while (std::next_permutation(order, order + 3));
        visit(triple);
      }
    }
  }
}

} // namespace

ListFilter everyExercise() {
  ListFilter filter{.parts = {}, .partDistance = 0, .direction = kAnyDirection};
  std::fill(filter.parts, filter.parts + kDivisionPointCapacity, true);
  return filter;
}

void prepareList(const SearchBounds &bounds, ListIndex &index) {
  index.bounds = bounds;
  index.span = int64_t{bounds.upper} - bounds.lower;
  index.minParts = std::max(bounds.lower, kMinParts);
  index.maxParts = std::min(bounds.upper, kDivisionPointCapacity - 1);
  // Bounds the wrong way round hold nothing, and get rows of one.
  const auto rowSize = static_cast<size_t>(std::max<int64_t>(index.span, 0) + 2);
  resizeZeroed(index.row, rowSize);
  for (FirstsTable &table : index.tables)
    resizeZeroed(table.firsts, 0);
  resizeZeroed(index.tables, kFirstsTables);
  for (FirstsTable &table : index.tables)
    resizeZeroed(table.firsts, rowSize);
  index.clock = 0;
  int64_t longest = 0;
  // Six different coordinates need six different values: else no triple.
  size_t triples = 0;
  if (index.span >= 5 && index.minParts <= index.maxParts)
    visitTriples(index.span / index.minParts, [&](const LegTriple &) { ++triples; });
  resizeZeroed(index.triples, triples);
  triples = 0;
  if (index.span >= 5 && index.minParts <= index.maxParts) {
    visitTriples(index.span / index.minParts, [&](const LegTriple &triple) {
      index.triples[triples++] = triple;
      longest = std::max<int64_t>(longest, triple.length);
    });
  }
  // By the largest leg; the smaller legs, ascending, keep the order found.
  std::sort(index.triples.begin(), index.triples.end(), [](const LegTriple &p, const LegTriple &q) {
    const int32_t *s = p.order[0], *t = q.order[0];
    return s[2] != t[2] ? s[2] < t[2] : s[0] != t[0] ? s[0] < t[0] : s[1] < t[1];
  });
  // The triples by length, for the filters of one part distance.
  resizeZeroed(index.lengthStart, static_cast<size_t>(longest + 2));
  resizeZeroed(index.byLength, index.triples.size());
  for (const LegTriple &triple : index.triples)
    ++index.lengthStart[static_cast<size_t>(triple.length + 1)];
  for (size_t k = 1; k < index.lengthStart.size(); ++k)
    index.lengthStart[k] += index.lengthStart[k - 1];
  for (size_t k = 0; k < index.triples.size(); ++k) {
    int32_t &next = index.lengthStart[static_cast<size_t>(index.triples[k].length)];
    index.byLength[static_cast<size_t>(next++)] = static_cast<int32_t>(k);
  }
  for (size_t k = index.lengthStart.size() - 1; k > 0; --k)
    index.lengthStart[k] = index.lengthStart[k - 1];
  index.lengthStart[0] = 0;
  // Every step up to signs, by |dx|: counted, then placed.
  const ListFilter every = everyExercise();
  const auto span = static_cast<size_t>(std::max<int64_t>(index.span, 0));
  resizeZeroed(index.legsUpTo, span + 1);
  size_t legCount = 0;
  auto visitLegs = [&](auto visit) {
    visitPassingTriples(index, every, [&](int32_t parts, const LegTriple &triple) {
      for (int o = 0; o < triple.orderCount; ++o)
        visit(Legs{.x = static_cast<int16_t>(triple.order[o][0] * parts),
                   .y = static_cast<int16_t>(triple.order[o][1] * parts),
                   .z = static_cast<int16_t>(triple.order[o][2] * parts),
                   .parts = static_cast<int16_t>(parts),
                   .length = static_cast<int16_t>(triple.length)});
    });
  };
  visitLegs([&](const Legs &legs) {
    ++index.legsUpTo[static_cast<size_t>(legs.x)];
    ++legCount;
  });
  resizeZeroed(index.legs, legCount);
  uint32_t sameStep = 0;
  for (size_t k = 1; k <= span; ++k) {
    sameStep = std::max(sameStep, index.legsUpTo[k]);
    index.legsUpTo[k] += index.legsUpTo[k - 1];
  }
  // Placed at the end of their |dx|, counting down; then legsUpTo is right.
  visitLegs(
      [&](const Legs &legs) { index.legs[--index.legsUpTo[static_cast<size_t>(legs.x)]] = legs; });
  for (size_t k = 0; k <= span; ++k)
    index.legsUpTo[k] = k < span ? index.legsUpTo[k + 1] : static_cast<uint32_t>(legCount);
  // Within one |dx|: those with |dz| = |dx| or |dy| last, so that the
  // tests on them in the passes mostly go one way, then by |dy|, |dz| and
  // n, so that the legs of one stride follow each other.
  for (size_t k = 1; k <= span; ++k) {
    std::sort(index.legs.begin() + index.legsUpTo[k - 1], index.legs.begin() + index.legsUpTo[k],
              [](const Legs &p, const Legs &q) {
                const bool pEqual = p.z == p.x || p.z == p.y, qEqual = q.z == q.x || q.z == q.y;
                if (pEqual != qEqual)
                  return qEqual;
                return p.y != q.y ? p.y < q.y : p.z != q.z ? p.z < q.z : p.parts < q.parts;
              });
  }
  // The strides: the legs once for all n, in the same order.
  size_t strideCount = 0;
  for (size_t k = 0; k < legCount; ++k) {
    const Legs &legs = index.legs[k];
    strideCount += k == 0 || legs.x != index.legs[k - 1].x || legs.y != index.legs[k - 1].y ||
                   legs.z != index.legs[k - 1].z;
  }
  resizeZeroed(index.strides, strideCount);
  resizeZeroed(index.stridesUpTo, span + 1);
  strideCount = 0;
  for (size_t k = 0; k < legCount; ++k) {
    const Legs &legs = index.legs[k];
    if (k == 0 || legs.x != index.legs[k - 1].x || legs.y != index.legs[k - 1].y ||
        legs.z != index.legs[k - 1].z) {
      index.strides[strideCount++] = {.x = legs.x, .y = legs.y, .z = legs.z};
      ++index.stridesUpTo[static_cast<size_t>(legs.x)];
    }
  }
  for (size_t k = 1; k <= span; ++k)
    index.stridesUpTo[k] += index.stridesUpTo[k - 1];
  // Where those with |dz| = |dx| or |dy| begin among the strides of each
  // |dx|.
  resizeZeroed(index.twiceFrom, span + 1);
  for (size_t k = 1; k <= span; ++k) {
    uint32_t at = index.stridesUpTo[k - 1];
    while (at < index.stridesUpTo[k] && index.strides[at].z != index.strides[at].x &&
           index.strides[at].z != index.strides[at].y)
      ++at;
    index.twiceFrom[k] = at;
  }
  resizeZeroed(index.sameStep, 4 * static_cast<size_t>(sameStep));
  // A point A has at most one exercise per signed step and part count.
  const auto steps = 8 * legCount;
  resizeZeroed(index.offsets, steps);
  resizeZeroed(index.lengthCounts, static_cast<size_t>(longest + 1));
  // The planes: a cell counts at most (span + 1) * steps exercises, which
  // must fit in 32 bits (3.4 * 10^9 at -1000..100).
  for (PlaneTable &plane : index.planes) {
    resizeZeroed(plane.times, 0);
    resizeZeroed(plane.cells, 0);
    resizeZeroed(plane.firsts, 0);
    resizeZeroed(plane.held, 0);
    resizeZeroed(plane.byStep, 0);
    resizeZeroed(plane.asked, 0);
  }
  const bool planes = steps > 0 && (span + 1) * steps < (uint64_t{1} << 32);
  resizeZeroed(index.planes, planes ? kPlaneTables : 0);
  for (PlaneTable &plane : index.planes) {
    resizeZeroed(plane.times, strideCount);
    resizeZeroed(plane.cells, (span + 2) * (span + 2));
    resizeZeroed(plane.firsts, span + 2);
    resizeZeroed(plane.held, kHeldPoints);
    resizeZeroed(plane.byStep, kHeldPoints * (2 * span + 2));
    resizeZeroed(plane.asked, 3 * kHeldPoints);
  }
  resizeZeroed(index.diagonals, planes ? (span + 2) * (span + 2) : 0);
  // A plane costs about as much to build as two picks without it.
  index.wideFrom = std::max<int64_t>(1, static_cast<int64_t>((span + 1) * (span + 1) / 8));
}

int64_t countList(const ListIndex &index, const ListFilter &filter) {
  int64_t count = 0;
  for (int32_t parts = index.minParts; parts <= index.maxParts; ++parts) {
    if (!filter.parts[parts])
      continue;
    for (const LegTriple &triple : index.triples) {
      if (triple.order[0][2] > index.span / parts)
        break;
      if (passes(filter, parts, triple.length))
        count += countTriple(index, parts, triple);
    }
  }
  return filter.direction == kAnyDirection ? count : count / 2;
}

int listStrata(ListIndex &index, const ListFilter &filter, Stratum *out, int capacity) {
  HeapArray<int64_t> &byLength = index.lengthCounts;
  int written = 0;
  for (int32_t parts = index.minParts; parts <= index.maxParts && written < capacity; ++parts) {
    if (!filter.parts[parts])
      continue;
    for (const LegTriple &triple : index.triples) {
      if (triple.order[0][2] > index.span / parts)
        break;
      if (passes(filter, parts, triple.length))
        byLength[static_cast<size_t>(triple.length)] += countTriple(index, parts, triple);
    }
    for (size_t length = 0; length < byLength.size(); ++length) {
      int64_t count = filter.direction == kAnyDirection ? byLength[length] : byLength[length] / 2;
      byLength[length] = 0;
      if (count > 0 && written < capacity)
        out[written++] = {
            .parts = parts, .partDistance = static_cast<int64_t>(length), .count = count};
    }
  }
  return written;
}

Candidate pickExercise(ListIndex &index, const ListFilter &filter, int64_t number) {
  if (PlaneTable *plane = planeFor(index, filter))
    return pickByPlane(index, *plane, filter, number);
  const HeapArray<int64_t> &firsts = firstsOf(index, filter);
  auto above = std::lower_bound(firsts.begin() + 1, firsts.end(), number);
  int64_t ax = index.bounds.lower + (above - firsts.begin()) - 1;
  number -= *(above - 1);
  countAlongY(index, filter, ax);
  int64_t ay = findAlong(index, number);
  size_t steps = countAlongZ(index, filter, ax, ay);
  int64_t az = findAlong(index, number);
  const int64_t a[3] = {ax, ay, az};
  size_t count = keepFrom(index, steps, a);
  auto found = index.offsets.begin() + (number - 1);
  std::nth_element(index.offsets.begin(), found,
                   index.offsets.begin() + static_cast<std::ptrdiff_t>(count), comesFirst);
  return {.a = {double(ax), double(ay), double(az)},
          .b = {double(ax + found->dx), double(ay + found->dy), double(az + found->dz)},
          .parts = found->parts};
}

int64_t rankInList(ListIndex &index, const ListFilter &filter, const Candidate &candidate) {
  if (PlaneTable *plane = planeFor(index, filter))
    return rankByPlane(index, *plane, filter, candidate);
  const HeapArray<int64_t> &firsts = firstsOf(index, filter);
  const int64_t a[3] = {static_cast<int64_t>(candidate.a.x), static_cast<int64_t>(candidate.a.y),
                        static_cast<int64_t>(candidate.a.z)};
  int64_t rank = firsts[static_cast<size_t>(a[0] - index.bounds.lower)];
  countAlongY(index, filter, a[0]);
  rank += sumBelow(index, a[1]);
  size_t steps = countAlongZ(index, filter, a[0], a[1]);
  rank += sumBelow(index, a[2]);
  const Offset own{.dx = static_cast<int16_t>(candidate.b.x - candidate.a.x),
                   .dy = static_cast<int16_t>(candidate.b.y - candidate.a.y),
                   .dz = static_cast<int16_t>(candidate.b.z - candidate.a.z),
                   .parts = static_cast<int16_t>(candidate.parts)};
  size_t count = keepFrom(index, steps, a);
  for (size_t i = 0; i < count; ++i)
    rank += comesFirst(index.offsets[i], own);
  return rank + 1;
}

int64_t numberOf(ListIndex &index, const Candidate &candidate) {
  return rankInList(index, everyExercise(), candidate);
}

int64_t costOfCalls(const ListIndex &index, int64_t calls) {
  const auto steps = static_cast<int64_t>(index.offsets.size());
  return steps + calls * (steps / 10 + 1);
}

int64_t countList(const SearchBounds &bounds, const ListFilter &filter) {
  ListIndex index;
  prepareList(bounds, index);
  return countList(index, filter);
}

int listStrata(const SearchBounds &bounds, const ListFilter &filter, Stratum *out, int capacity) {
  ListIndex index;
  prepareList(bounds, index);
  return listStrata(index, filter, out, capacity);
}

Candidate pickExercise(const SearchBounds &bounds, const ListFilter &filter, int64_t number) {
  ListIndex index;
  prepareList(bounds, index);
  return pickExercise(index, filter, number);
}

int64_t rankInList(const SearchBounds &bounds, const ListFilter &filter,
                   const Candidate &candidate) {
  ListIndex index;
  prepareList(bounds, index);
  return rankInList(index, filter, candidate);
}

int64_t numberOf(const SearchBounds &bounds, const Candidate &candidate) {
  ListIndex index;
  prepareList(bounds, index);
  return numberOf(index, candidate);
}
