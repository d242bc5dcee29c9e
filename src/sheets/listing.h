// SPDX-License-Identifier: MIT
// The numbered list of every exercise within the bounds (or of those a
// filter of part counts keeps), its sheets, and the passes over it that
// the orders of the sheets share: counting, visiting, and the index that
// counts and picks by formula.
#pragma once

#include "list_index.h"
#include "parts.h"
#include "search.h"

#include <cstdint>

constexpr int32_t kMaxPerSheet = 100;

// The list and its sheets. Sheet S holds sheetSize of them: with the list's
// order and the mixed order the places S, S + T, S + 2T, ... up to total of
// a sequence of them.
struct Listing {
  int64_t total;    // the exercises on sheets 1 to T
  int32_t perSheet; // K
  int64_t sheets;   // T
  int64_t whole;    // N, every exercise within the bounds
  int64_t kept;     // those the part counts keep: total, but for the graded order
};

// Takes the exercises on the sheets (at least 1), K (1 to kMaxPerSheet)
// and N; returns the listing, with T = total / K rounded up, of all the
// exercises kept.
Listing makeListing(int64_t total, int32_t perSheet, int64_t whole);

// Takes a listing and a sheet (1 to T); returns how many exercises it
// holds: total / T rounded up or down (sheets differ by at most one, the
// larger ones first), at most K.
int64_t sheetSize(const Listing &listing, int64_t sheet);

// Takes a listing and a number in the list (1 to total); returns the
// sheet that holds it, and in position its place there (1 to K), where
// sheet S holds S, S + T, ...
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

// What a walk of the list carries from one exercise to the next, for its
// progress.
struct Pass {
  const SearchBounds *bounds;
  int64_t total; // N, or 0 while counting
  int64_t number;
  int64_t nextReport;
  const Progress *progress;
};

// Takes a pass, the number of the exercise it has come to, and its
// candidate; keeps the number and reports how far it is, by the number
// when N is known, else by A.x.
void reportProgress(Pass &pass, int64_t number, const Candidate &candidate);

// A handler for the walks that decide no exercise.
void decideNone(const Exercise &exercise, void *context);

// Takes the bounds; returns the index of the list prepared for them, the
// same one for every caller until other bounds are asked for.
ListIndex &preparedIndex(const SearchBounds &bounds);

// Takes a filter of part counts; returns it as the index takes it, for
// either direction and any part distance.
ListFilter listFilterOf(const PartsFilter &filter);

// Takes n and a part distance; returns the filter of the exercises of
// that stratum with B.x > A.x.
ListFilter risingFilter(int32_t parts, int64_t partDistance);

// Takes a candidate; returns its twin, B and A exchanged.
Candidate twinOf(const Candidate &candidate);

// Takes an accepted candidate; returns the square of its distance, which
// with n tells its part distance.
uint64_t squaredDistanceOf(const Candidate &candidate);

// Takes two candidates; returns whether the first comes before the
// second in the list.
bool comesBefore(const Candidate &x, const Candidate &y);

// Takes the bounds and how to report progress; returns N, counted by
// formula (list_index.h): at the widest bounds in a fraction of a second,
// reported as begun and done.
int64_t countByFormula(const SearchBounds &bounds, const Progress &progress);

// Takes the bounds and how to report progress; walks the whole search and
// returns N. The progress goes by A.x, as N is not known yet.
int64_t countExercises(const SearchBounds &bounds, const Progress &progress);

// One stratum of the list as counted: its n, its part distance and how
// many exercises it holds (an even number, twins being in one stratum).
struct SheetStratum {
  int32_t parts;
  int64_t partDistance;
  int64_t count;
};

// The most strata a list holds: n up to 100 and n * d a distance up to
// sqrt(3) * 1100 at -1000..100 give fewer than 8,000 pairs.
constexpr int kMaxStrata = 16384;

// Takes the bounds, where to put the strata (kMaxStrata of them), and how
// to report progress; returns N, with the strata of every n, ascending
// (n, d), and their number in count, all counted by formula.
int64_t countStrata(const SearchBounds &bounds, SheetStratum *strata, int &count,
                    const Progress &progress);

// Takes the strata of the whole list (ascending (n, d)), how many, a
// filter and where to put those it keeps; returns how many it keeps.
int keepStrata(const SheetStratum *strata, int count, const PartsFilter &filter,
               SheetStratum *kept);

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

// Takes the bounds, N, exercises kept with their candidates alone, how
// many (at most kKeptCapacity) and how to report progress; gives each its
// number in the whole list: by formula, or by one walk of the list where
// that is cheaper, for many exercises of a short list.
void numberKept(const SearchBounds &bounds, int64_t whole, KeptExercise *kept, int64_t count,
                const Progress &progress);
