// SPDX-License-Identifier: MIT
// The numbered list of every exercise within the bounds, counted and read
// by formula instead of by walking the search. Every exercise is a point A
// with three different coordinates, a step d whose components are whole,
// non-zero and of whole length L, and a part count n, with B = A + n * d.
// For one (d, n) the points A form a box less twelve planes of the kind
// A.i - A.j = c (no two of the six coordinates equal); inclusion and
// exclusion over those planes counts them in O(1). The list's order is that
// of the search: A.x, A.y, A.z, B.x, B.y, B.z, n, each ascending.
#pragma once

#include "heap_array.h"
#include "search.h"

#include <cstdint>

// Which exercises of the list count: the part counts allowed, the part
// distance (0: any) and the direction of the step.
struct ListFilter {
  bool parts[kDivisionPointCapacity]; // parts[n]: n allowed
  int64_t partDistance;
  int32_t direction; // one of the kDirection constants
};

// Every step, only steps with dx > 0, only dx < 0. The twin of (A, B, n)
// is (B, A, n), with the step reversed: each direction holds half the list.
constexpr int32_t kAnyDirection = 0;
constexpr int32_t kRising = 1;
constexpr int32_t kFalling = -1;

// Returns the filter that lets every exercise pass.
ListFilter everyExercise();

// One part count and one part distance, and how many exercises of the list
// have them.
struct Stratum {
  int32_t parts;
  int64_t partDistance;
  int64_t count;
};

// Three legs 1 <= a <= b <= c of a whole length, and their distinct orders.
struct LegTriple {
  int32_t length;
  int32_t orderCount;
  int32_t order[6][3]; // the legs as (|dx|, |dy|, |dz|), each order once
};

// One exercise of a point A, as its step n * d and n. Every value is at
// most the span (5000) in size.
struct Offset {
  int16_t dx;
  int16_t dy;
  int16_t dz;
  int16_t parts;
};

// A step n * d up to its signs: n times the legs, in one order, n and the
// length of d.
struct Legs {
  int16_t x;
  int16_t y;
  int16_t z;
  int16_t parts;
  int16_t length;
};

// The legs of a step n * d up to its signs, |dx|, |dy|, |dz|, once for
// all the n that make it: their exercises at a point are the same.
struct Stride {
  int16_t x;
  int16_t y;
  int16_t z;
};

// The exercises that pass one filter below each A.x, and when they were
// last asked for.
struct FirstsTable {
  ListFilter filter;
  HeapArray<int64_t> firsts; // exercises with A.x below lower + k, k = 0..span + 1
  uint64_t used;             // 0: holds nothing yet
};

// How many filters keep their table: a mixed sheet asks for the whole
// list's and those of a few dozen strata, each several times.
constexpr int kFirstsTables = 64;

// One point A whose exercises that pass a plane's filter are kept per dx.
struct HeldPoint {
  int64_t point[3];
  int64_t before; // the exercises that pass before A
  int64_t count;  // A's exercises that pass
  uint64_t used;  // 0: holds nothing yet
};

// How many points a plane holds: a run of sheets in the list's order asks
// for the K places of each sheet in turn, and K is at most 100.
constexpr int kHeldPoints = 128;

// The exercises that pass a filter of many steps per (A.x, A.y), and those
// of the points last picked or ranked twice, for the picks and ranks that
// follow there.
struct PlaneTable {
  ListFilter filter;
  uint64_t used;             // 0: holds nothing yet
  HeapArray<uint8_t> times;  // per stride, how many of its n pass the filter
  HeapArray<uint32_t> cells; // at (A.x - lower) * (span + 2) + A.y - lower
  HeapArray<int64_t> firsts; // exercises with A.x below lower + k, k = 0..span + 1
  HeapArray<HeldPoint> held; // kHeldPoints of them, the least recently used replaced
  HeapArray<int32_t> byStep; // per held point, its exercises with dx below k - span,
                             // k = 0..2 span + 1
  HeapArray<int64_t> asked;  // the A of the last kHeldPoints ranks not held, 3 each
  size_t nextAsked;
};

// How many filters keep their plane: the list's own, and one more (the
// part counts of a sheet) whose exercises are numbered in the list's.
constexpr int kPlaneTables = 2;

// What the counts and picks of one pair of bounds share: the legs, the
// exercises per A.x of the filters last used and, for filters of many
// steps, per (A.x, A.y). Everything is allocated by prepareList; the calls
// below allocate nothing.
struct ListIndex {
  SearchBounds bounds;
  int64_t span; // upper - lower
  int32_t minParts;
  int32_t maxParts;
  HeapArray<LegTriple> triples;    // by their largest leg, ascending
  HeapArray<int32_t> byLength;     // the triples by length, as indices into triples
  HeapArray<int32_t> lengthStart;  // where each length starts in byLength, 0..longest + 1
  HeapArray<int64_t> row;          // a row of counts along one axis
  HeapArray<FirstsTable> tables;   // kFirstsTables of them, the least recently used replaced
  uint64_t clock;                  // counts the tables asked for
  HeapArray<Offset> offsets;       // room for every signed step (its size is their count)
  HeapArray<int64_t> lengthCounts; // counts per part distance
  HeapArray<Legs> legs;            // every step up to signs, by |dx|, then as strides
  HeapArray<uint32_t> legsUpTo;    // legs with |dx| <= k, k = 0..span
  HeapArray<Stride> strides;       // the legs once for all n, in their order
  HeapArray<uint32_t> stridesUpTo; // strides with |dx| <= k, k = 0..span
  HeapArray<uint32_t> twiceFrom;   // per |dx|, its first stride with |dz| = |dx| or |dy|
  HeapArray<PlaneTable> planes;    // kPlaneTables of them, or none
  HeapArray<uint32_t> diagonals;   // room to build a plane
  HeapArray<Offset> sameStep;      // room for the exercises of one A with one dx
  int64_t wideFrom; // filters with at least this many steps get a plane: (span + 1)^2 / 8
                    // as prepared, 0 for every filter, INT64_MAX for none
};

// Takes bounds (upper at most kMaxUpperBound, a span of at most 5000: N
// grows with about its fifth power, 7.7 * 10^14 at -1000..100, and must
// stay below 2^63) and an index; fills the index for them.
void prepareList(const SearchBounds &bounds, ListIndex &index);

// Takes a prepared index and a filter; returns how many exercises pass.
int64_t countList(const ListIndex &index, const ListFilter &filter);

// Takes a prepared index, a filter and room for capacity strata; writes the
// strata with exercises that pass, ascending by parts, then part distance,
// and returns how many it wrote (at most capacity).
int listStrata(ListIndex &index, const ListFilter &filter, Stratum *out, int capacity);

// Takes a prepared index, a filter and an index (1 to countList); returns
// that exercise among those that pass, in the order of the list.
Candidate pickExercise(ListIndex &index, const ListFilter &filter, int64_t number);

// Takes a prepared index, a filter and an accepted candidate within its
// bounds that passes it; returns its rank among those that pass (1 to
// countList): how many of them come before it in the list, plus one.
int64_t rankInList(ListIndex &index, const ListFilter &filter, const Candidate &candidate);

// Takes a prepared index and an accepted candidate within its bounds;
// returns its number (1 to N) in the whole list.
int64_t numberOf(ListIndex &index, const Candidate &candidate);

// Takes a prepared index and how many picks and ranks under the whole
// list (or another filter of many steps) are coming; returns about what
// they cost, counted in exercises that the walk of the search would find
// in the same time: the plane, once, about as many as there are signed
// steps, and each call about a tenth of them (a rank of an exercise at
// another point less). Measured at -10..10 to -20..20: the walk 60 to
// 70 ns an exercise, a pick 4.3 to 17 us for 648 to 3,072 steps. A caller
// may weigh it against N to choose between the calls and one walk.
int64_t costOfCalls(const ListIndex &index, int64_t calls);

// The same, each preparing an index of its own for one call.
int64_t countList(const SearchBounds &bounds, const ListFilter &filter);
int listStrata(const SearchBounds &bounds, const ListFilter &filter, Stratum *out, int capacity);
Candidate pickExercise(const SearchBounds &bounds, const ListFilter &filter, int64_t number);
int64_t rankInList(const SearchBounds &bounds, const ListFilter &filter,
                   const Candidate &candidate);
int64_t numberOf(const SearchBounds &bounds, const Candidate &candidate);
