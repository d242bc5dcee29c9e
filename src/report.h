// SPDX-License-Identifier: MIT
// The text of one exercise with its solution.
#pragma once

#include "console.h"
#include "numbers.h"
#include "search.h"

// Takes an accepted exercise and an output; writes the segment AB and the
// number of parts, then the division points P0 to Pn on one line and the
// two distances.
void printExercise(const Exercise &exercise, Output &out);

// The most that putGivenCoordinates or putDivisionPoint writes.
constexpr size_t kPointRoom = 3 * kMaxNumberText + 32;

// Takes where to write and a given point (A or B); writes its coordinates
// as the exercise's first line gives them, "x | y | z", and returns the end.
char *putGivenCoordinates(char *p, const Point3 &point);

// Takes where to write, k and the division point Pk; writes it as the
// line of division points does, "Pk(x|y|z)" (without the blank after it),
// and returns the end.
char *putDivisionPoint(char *p, int k, const Point3 &point);
