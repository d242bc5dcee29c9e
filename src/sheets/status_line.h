// SPDX-License-Identifier: MIT
// A line on standard error that says how far the whole job has come
// ("Aufgaben werden gezählt … 37 %"), written over in place, for a person
// at a terminal: one line from the first pass over the list to the last,
// whose percentage only grows.
#pragma once

#include "listing.h"

#include <cstdint>
#include <string_view>

struct StatusLine {
  int64_t passes;   // over the list, in the whole job
  int64_t pass;     // the one under way, from 0
  int64_t stageEnd; // the first pass after the stage under way
  int64_t lastDone; // what it reported last, -1 before its first report
  std::string_view label;
  std::string_view shownLabel; // the label of the line shown last
  int shownPercent;            // -1 before the first
  long long shownAtMs;
  size_t width; // characters shown, 0 while the line is blank
};

// Takes a status line and how many passes over the list the job makes;
// starts it, blank, at 0 %.
void startStatus(StatusLine &line, int64_t passes);

// Takes a status line, the label of a stage of the job to come and how
// many of the job's passes it makes (0 for one too short to count);
// returns the progress that shows on it. Each pass reports from its start
// again (a report at or below the last one begins the next pass).
Progress statusProgress(StatusLine &line, std::string_view label, int64_t passes);

// Takes a status line; blanks it out if anything shows on it, so that what
// follows on the terminal starts on a clean line.
void clearStatus(StatusLine &line);
