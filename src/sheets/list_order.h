// SPDX-License-Identifier: MIT
// The list's order of the sheets ("--folge liste"), as in version 1.3:
// with T sheets, sheet S holds the exercises kept S, S + T, S + 2T, ...
// of the list, in that order.
#pragma once

#include "sheet_order.h"

// Takes the bounds, the listing, a filter, a run of sheets (first to last,
// whose sizes add up to at most kKeptCapacity), where to keep them and how
// to report progress; keeps each exercise of those sheets in the list's
// order (the i-th exercise kept is number i of sheetOf) at
// (sheet - first) * K + position - 1. It picks them one by one by formula,
// or walks the list once where that is cheaper: for many exercises of a
// short list.
void gatherSheets(const SearchBounds &bounds, const Listing &listing, const PartsFilter &filter,
                  int64_t first, int64_t last, KeptExercise *kept, const Progress &progress);
