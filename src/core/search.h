// SPDX-License-Identifier: MIT
// The exercise search: every segment AB with n equal parts whose given and
// sought values are whole numbers, in one fixed order.
#pragma once

#include <cstdint>

constexpr int32_t kDefaultLowerBound = -5;
constexpr int32_t kDefaultUpperBound = 5;
constexpr int32_t kMaxUpperBound = 100;
constexpr int32_t kMinParts = 2;
// n parts have n + 1 division points, and n never exceeds the upper bound.
constexpr int kDivisionPointCapacity = kMaxUpperBound + 1;

// Bounds of every coordinate of A and B, and of the part count.
struct SearchBounds {
  int32_t lower = kDefaultLowerBound;
  int32_t upper = kDefaultUpperBound;
};

// A point in space; its coordinates are whole numbers held as doubles.
struct Point3 {
  double x;
  double y;
  double z;
};

// One combination tried by the search.
struct Candidate {
  Point3 a;
  Point3 b;
  int32_t parts;
};

// Division points P0 to Pn, one table per axis; entries 0 to n are valid.
struct DivisionPointTable {
  double x[kDivisionPointCapacity];
  double y[kDivisionPointCapacity];
  double z[kDivisionPointCapacity];
};

// One candidate and everything derived from it.
struct Exercise {
  Point3 a;
  Point3 b;
  int32_t parts;
  Point3 step;
  DivisionPointTable points;
  double distance;
  double partDistance;
};

// Called for each accepted exercise, in the order of the search; the exercise
// is lent for the duration of the call. context is the caller's own.
using ExerciseHandler = void (*)(const Exercise &exercise, void *context);

// Takes the bounds, a handler and its context; calls the handler for every
// accepted exercise in the order of the seven loops A.x, A.y, A.z, B.x, B.y,
// B.z, n (each ascending) and returns when every candidate has been decided.
// Part counts above kDivisionPointCapacity - 1 are never offered. Uses fixed
// static storage: not reentrant.
void searchExercises(const SearchBounds &bounds, ExerciseHandler handler, void *context);

// Called by searchNumbered with each exercise's number (from 1) and its
// candidate, before it is decided; returns whether it is wanted.
using NumberWanted = bool (*)(int64_t number, const Candidate &candidate, void *context);

// Takes the bounds, a test of the numbers wanted, a handler and the context
// of both; numbers the exercises as searchExercises hands them on, and
// decides and hands on only those wanted. Returns how many there are. The
// walk offers only candidates whose values are whole, as integers show,
// and whose coordinates differ, so every one it offers is accepted: this
// numbers the exercises of searchExercises without deciding the others,
// in about two thirds of its time.
int64_t searchNumbered(const SearchBounds &bounds, NumberWanted wanted, ExerciseHandler handler,
                       void *context);

// Takes a candidate; fills the exercise with its step, distances and, if the
// candidate is accepted, its division points. Returns whether it is accepted:
// 2 <= n <= kDivisionPointCapacity - 1, the distance, the part distance and
// the step on each axis whole, and the six coordinates pairwise different.
bool evaluateCandidate(const Candidate &candidate, Exercise &exercise);

// Takes a double; returns whether it is a whole number that fits into a
// signed 32-bit integer.
bool isWholeNumber(double value);
