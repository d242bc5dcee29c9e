// SPDX-License-Identifier: MIT
// Points as both programs write them: a given point's coordinates
// "x | y | z", and a division point "Pk(x|y|z)"; and the numbers of an
// exercise written straight into an output.
#pragma once

#include "console.h"
#include "numbers.h"
#include "search.h"

// The most that putGivenCoordinates or putDivisionPoint writes.
constexpr size_t kPointRoom = 3 * kMaxNumberText + 32;

// Takes where to write and a given point (A or B); writes its coordinates
// as the exercise's first line gives them, "x | y | z", and returns the end.
char *putGivenCoordinates(char *p, const Point3 &point);

// Takes where to write, k and the division point Pk; writes it as the
// line of division points does, "Pk(x|y|z)" (without the blank after it),
// and returns the end.
char *putDivisionPoint(char *p, int k, const Point3 &point);

// Takes an output and a whole number; writes it as "%d" does.
void writeInteger(Output &out, int64_t value);

// Takes an output and a count; writes it in German, "4.896".
void writeGermanCount(Output &out, int64_t count);

// Takes an output and a value of an exercise; writes it as "%.0f" does.
void writeGivenValue(Output &out, double value);

// Takes an output and a given point (A or B); writes "x | y | z".
void writeGivenCoordinates(Output &out, const Point3 &point);

// Takes an output, k and the exercise; writes its division point Pk as
// "Pk(x|y|z)".
void writeDivisionPoint(Output &out, int k, const Exercise &exercise);
