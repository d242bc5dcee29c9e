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
// 9,272 steps of at most 61 terms each. A pick counts per A.x (once per
// filter) over every signed step (95,016 at -100..100), then per A.y for
// its A.x over them again, then per A.z over those that fit A.x and A.y,
// and takes its exercise among those of the one A it lands on. Both grow
// with the square of the span: the steps with legs up to span / n.
#include "list_index.h"

#include "squares.h"

#include <algorithm>
#include <cstddef>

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

// Takes the index, a filter and a visitor; calls visit(step, parts) for
// every signed step n * d that passes the filter.
template <typename Visit>
void visitSteps(const ListIndex &index, const ListFilter &filter, Visit visit) {
  for (int32_t parts = index.minParts; parts <= index.maxParts; ++parts) {
    if (!filter.parts[parts])
      continue;
    int64_t reach = index.span / parts;
    for (const LegTriple &triple : index.triples) {
      if (triple.order[0][2] > reach)
        break;
      if (!passes(filter, parts, triple.length))
        continue;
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
    }
  }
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
    index.offsets[count++] = {.dx = static_cast<int32_t>(step[0]),
                              .dy = static_cast<int32_t>(step[1]),
                              .dz = static_cast<int32_t>(step[2]),
                              .parts = parts};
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
  // A point A has at most one exercise per signed step and part count.
  size_t steps = 0;
  for (int32_t parts = index.minParts; parts <= index.maxParts; ++parts) {
    for (const LegTriple &triple : index.triples) {
      if (triple.order[0][2] > index.span / parts)
        break;
      steps += static_cast<size_t>(8 * triple.orderCount);
    }
  }
  resizeZeroed(index.offsets, steps);
  resizeZeroed(index.byLength, static_cast<size_t>(longest + 1));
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
  HeapArray<int64_t> &byLength = index.byLength;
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
  const HeapArray<int64_t> &firsts = firstsOf(index, filter);
  const int64_t a[3] = {static_cast<int64_t>(candidate.a.x), static_cast<int64_t>(candidate.a.y),
                        static_cast<int64_t>(candidate.a.z)};
  int64_t rank = firsts[static_cast<size_t>(a[0] - index.bounds.lower)];
  countAlongY(index, filter, a[0]);
  rank += sumBelow(index, a[1]);
  size_t steps = countAlongZ(index, filter, a[0], a[1]);
  rank += sumBelow(index, a[2]);
  const Offset own{.dx = static_cast<int32_t>(candidate.b.x - candidate.a.x),
                   .dy = static_cast<int32_t>(candidate.b.y - candidate.a.y),
                   .dz = static_cast<int32_t>(candidate.b.z - candidate.a.z),
                   .parts = candidate.parts};
  size_t count = keepFrom(index, steps, a);
  for (size_t i = 0; i < count; ++i)
    rank += comesFirst(index.offsets[i], own);
  return rank + 1;
}

int64_t numberOf(ListIndex &index, const Candidate &candidate) {
  return rankInList(index, everyExercise(), candidate);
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
