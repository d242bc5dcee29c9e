// SPDX-License-Identifier: MIT
// The mixed order of the sheets ("--folge gemischt"), as a mapping over
// the counts of the list alone. Its rule, kept stable (a change gets a new
// name):
//
// 1. Strata. The exercises kept are grouped by n and part distance d, the
//    strata in ascending (n, d). Each stratum splits into two halves of
//    equal size: its exercises with B.x > A.x and their twins (B, A, n),
//    with B.x < A.x. Within the first half, rank r (1 to h) counts in the
//    list's order.
// 2. The sequence. The strata one after the other make a sequence of all
//    M exercises kept, places 0 to M - 1. A stratum of 2h exercises that
//    starts at place o takes o to o + 2h - 1: at o + t (t < h) the exercise
//    of rank 1 + (a t + b) mod h, at o + h + u the twin of the one at
//    o + (u + rho) mod h. a is the first whole number from 0.618 h up that
//    has no factor in common with h (1 for h = 1), b = h / 2, and rho the
//    first from 0 that puts every twin on a sheet at least two away from
//    its own (of those below h, checked over T + 2; else the first that
//    keeps twins off one sheet; else 0).
// 3. The sheets. Place i goes to sheet i mod T + 1, as exercise number
//    i / T + 1 there: the list's own order spread over T = ceil(M / K)
//    sheets, but over the mixed sequence.
// 4. Segments. The exercises with the same two points (A, B and B, A, each
//    n kept) form a segment's group. A group is troubled when two of its
//    places lie on one sheet or on neighbouring sheets. Places are paired
//    within their stratum, t with t + 4 for t mod 8 in 0 to 3 (one of the
//    two past the stratum's end: no pair). A troubled group names the first
//    of its places, in the order of ascending place, whose exchange with
//    its pair leaves the group untroubled. A pair is exchanged when the
//    group at either of its places names that place.
//
// Every stratum spreads over the sheets as one run of the sequence, so
// that each n and each (n, d) differ by at most one between two sheets;
// neighbouring sheets hold neighbouring places, mostly of one stratum, in
// each slot.
#pragma once

#include "scramble.h"
#include "sheet_order.h"

#include <cstdint>

// A stratum placed in the sequence.
struct PlacedStratum {
  int32_t parts;
  int64_t partDistance;
  int64_t start;     // o
  int64_t half;      // h
  Scramble scramble; // a and b
  int64_t rotation;  // rho
};

// The sequence of the mixed order.
struct Order {
  int64_t total;  // M
  int64_t sheets; // T
  int32_t strata;
  PlacedStratum placed[kMaxStrata];
};

// Takes the strata (ascending (n, d), at most kMaxStrata, each count even)
// and T; fills the order.
void planOrder(Order &order, const SheetStratum *strata, int count, int64_t sheets);

// An exercise of the sequence, named by the counts: the exercise of rank
// (1 to h) in the first half of a stratum, or its twin.
struct Place {
  int32_t stratum;
  int64_t rank;
  bool twin;
};

// Takes the order and a place (0 to M - 1); returns what the rule's first
// two steps put there.
Place placeAt(const Order &order, int64_t place);

// Takes the order, a stratum, a rank in its first half and whether the
// twin is meant; returns its place in the sequence.
int64_t placeOf(const Order &order, int32_t stratum, int64_t rank, bool twin);

// Takes the order and a place; returns the place it is paired with in
// step 4, or -1.
int64_t pairOf(const Order &order, int64_t place);

// The most exercises with B.x > A.x in one segment's group: one for each n.
constexpr int kMaxGroupMembers = 32;

// One exercise of a segment's group in the first half of its stratum.
struct GroupMember {
  int32_t stratum;
  int64_t rank;
};

// Takes the order and the group's exercises with B.x > A.x (each stands
// for itself and its twin); returns the place the group names in step 4,
// or -1.
int64_t namedPlace(const Order &order, const GroupMember *members, int count);

// Takes the order and a stratum's n and d; returns its index, or -1.
int32_t stratumOf(const Order &order, int32_t parts, int64_t partDistance);

// Takes the bounds, the listing, a filter, the order, a run of sheets
// (first to last, whose sizes add up to at most kKeptCapacity), where to
// keep them and how to report progress; keeps the exercises of those
// sheets: place i of the sequence is number i + 1 of sheetOf. The
// exercises asked for, and those they are exchanged with in step 4, are
// picked by formula, or in one walk of the list where that is cheaper: at
// most 2 K a sheet.
void gatherMixed(const SearchBounds &bounds, const Listing &listing, const PartsFilter &filter,
                 const Order &order, int64_t first, int64_t last, KeptExercise *kept,
                 const Progress &progress);
