// SPDX-License-Identifier: MIT
// The search as seven nested loops over every candidate, the yardstick for
// the search the program uses.
#pragma once

#include "search.h"

// Takes bounds, a handler and its context; calls the handler for every
// candidate that evaluateCandidate accepts, in the order of the loops A.x,
// A.y, A.z, B.x, B.y, B.z, n. Rejections that cannot change in the inner
// loops are taken out of them: a coordinate that repeats an earlier one, an
// n below 2, and a distance that is not whole (decided here on its own, in
// 128-bit integers).
void searchEveryCandidate(const SearchBounds &bounds, ExerciseHandler handler, void *context);
