// SPDX-License-Identifier: MIT
// A line on standard error that says how far a long pass over the list has
// come ("Aufgaben werden gezählt … 37 %"), written over in place, for a
// person at a terminal.
#pragma once

#include "listing.h"

#include <string_view>

struct StatusLine {
  std::string_view label;
  int shownPercent; // -1 before the first
  long long shownAtMs;
  bool written;
};

// Takes a status line and the label of the pass to come; returns the
// progress that shows on it.
Progress statusProgress(StatusLine &line, std::string_view label);

// Takes a status line; blanks it out if anything was written on it, so
// that what follows starts on a clean line.
void clearStatus(StatusLine &line);
