// SPDX-License-Identifier: MIT
// The text of one exercise with its solution.
#pragma once

#include "console.h"
#include "search.h"

// Takes an accepted exercise and an output; writes the segment AB and the
// number of parts, then the division points P0 to Pn on one line and the
// two distances.
void printExercise(const Exercise &exercise, Output &out);
