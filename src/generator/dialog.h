// SPDX-License-Identifier: MIT
// The console dialog: the introduction, the bounds, every exercise with a
// pause after it, and the closing count.
#pragma once

#include "console.h"
#include "search.h"

// Takes the console and the bounds (the defaults); writes the introduction,
// asks whether the bounds are to be changed and reads them if the answer is
// "j". Returns true when the search may start, or false after writing the
// abort message for an upper bound above kMaxUpperBound.
bool askBounds(Console &console, SearchBounds &bounds);

// Takes the console and the bounds; shows every exercise the search accepts,
// each followed by a pause, then the count and a last pause.
void showExercises(Console &console, const SearchBounds &bounds);
