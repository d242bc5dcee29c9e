// SPDX-License-Identifier: MIT
// Sheets drawn from the numbered list of every exercise within the bounds
// (or of those a filter of part counts keeps), and the passes over it.
// With K exercises a sheet there are T = ceil(N / K) sheets of N
// exercises, and sheet S holds the places S, S + T, S + 2T, ... up to N of
// a sequence: the list itself (--folge liste), or the mixed order of
// order.h. Either way the sheets 1 to T hold every exercise once.
#pragma once

#include "order.h"
#include "search.h"

#include <cstdint>

constexpr int32_t kMaxPerSheet = 100;

// The list and its sheets.
struct Listing {
  int64_t total;    // the exercises on the sheets: N, or those --teile keeps
  int32_t perSheet; // K
  int64_t sheets;   // T
  int64_t whole;    // N, every exercise within the bounds
};

// Takes the exercises on the sheets (at least 1), K (1 to kMaxPerSheet)
// and N; returns the listing.
Listing makeListing(int64_t total, int32_t perSheet, int64_t whole);

// Takes a listing and a sheet (1 to T); returns how many exercises it
// holds: N / T rounded up or down (sheets differ by at most one, the
// larger ones first), at most K.
int64_t sheetSize(const Listing &listing, int64_t sheet);

// Takes a listing and a number in the list (1 to N); returns the sheet
// that holds it, and in position its place there (1 to K).
int64_t sheetOf(const Listing &listing, int64_t number, int64_t &position);

// One exercise as the search found it, and its number in the list.
struct Numbered {
  int64_t number;
  const Exercise *exercise;
};

// Called with each exercise of the list, in order; context is the caller's.
using NumberedHandler = void (*)(const Numbered &found, void *context);

// What the long passes over the list report as they go: done of whole
// steps (whole 0 when the end is not known yet), to context.
struct Progress {
  void (*report)(int64_t done, int64_t whole, void *context);
  void *context;
};

// Takes the bounds and how to report progress; returns N, counted by
// formula (list_index.h): at the widest bounds in a fraction of a second,
// reported as begun and done.
int64_t countByFormula(const SearchBounds &bounds, const Progress &progress);

// Takes the bounds and how to report progress; walks the whole search and
// returns N. The progress goes by A.x, as N is not known yet.
int64_t countExercises(const SearchBounds &bounds, const Progress &progress);

// Takes the bounds, where to put the strata (kMaxStrata of them), and how
// to report progress; returns N, with the strata of every n, ascending
// (n, d), and their number in count, all counted by formula.
int64_t countStrata(const SearchBounds &bounds, SheetStratum *strata, int &count,
                    const Progress &progress);

// Takes the bounds, N, a filter, a handler with its context and how to
// report progress; calls the handler with every exercise of the list that
// the filter keeps, numbered from 1 in the whole list.
void visitExercises(const SearchBounds &bounds, int64_t total, const PartsFilter &filter,
                    NumberedHandler handler, void *context, const Progress &progress);

// One exercise kept for a sheet: its number and what makes it.
struct KeptExercise {
  int64_t number;
  Candidate candidate;
};

// The most exercises kept at once: a run of sheets is gathered in chunks of
// as many whole sheets as fit (100 sheets of 100).
constexpr int64_t kKeptCapacity = 10000;

// Takes the bounds, the listing, a filter, a run of sheets (first to last,
// whose sizes add up to at most kKeptCapacity), where to keep them and how
// to report progress; keeps each exercise of those sheets in the list's
// order (--folge liste: the i-th exercise kept is number i of sheetOf) at
// (sheet - first) * K + position - 1. It picks them one by one by formula,
// or walks the list once where that is cheaper: for many exercises of a
// short list.
void gatherSheets(const SearchBounds &bounds, const Listing &listing, const PartsFilter &filter,
                  int64_t first, int64_t last, KeptExercise *kept, const Progress &progress);

// The same for the mixed order (order.h): place i of its sequence is
// number i + 1 of sheetOf. The exercises asked for, and those they are
// exchanged with in step 4, are picked in one walk of the list: at most
// 2 K a sheet.
void gatherMixed(const SearchBounds &bounds, const Listing &listing, const PartsFilter &filter,
                 const Order &order, int64_t first, int64_t last, KeptExercise *kept,
                 const Progress &progress);
