// SPDX-License-Identifier: MIT
// The command line of aufgaben-blatt: which exercises, how many a sheet,
// which sheets, in which form, with or without the key.
#pragma once

#include "listing.h"
#include "search.h"

#include <cstddef>
#include <cstdint>

enum class SheetFormat { kText, kHtml, kMoodle };

// What the command line asks for.
struct SheetChoice {
  SearchBounds bounds;    // --von, --bis
  int32_t perSheet = 10;  // --aufgaben
  int64_t firstSheet = 1; // --blatt S or S-E
  int64_t lastSheet = 1;
  bool sheetsGiven = false;
  SheetFormat format = SheetFormat::kText; // --format
  bool key = true;                         // not --ohne-loesungen
  bool all = false;                        // --alle
  bool duplex = false;                     // --duplex
};

// What to do after reading the command line.
enum class Command { kWrite, kHelp, kVersion, kUsageError };

// Why a command line is refused: one line, in pieces, without the
// program's name.
struct Complaint {
  char text[512];
  size_t size;
};

// Takes the arguments after the program's name; fills choice from them and
// returns what to do. For kUsageError, complaint says what is wrong and
// how to ask for help.
Command readCommandLine(int count, const char *const *arguments, SheetChoice &choice,
                        Complaint &complaint);

// The most questions a Moodle export holds: an import of more stalls or
// fails on common Moodle settings (its time and memory limits).
constexpr int64_t kMaxMoodleQuestions = 10000;

// Takes the choice; returns 0 when its bounds can hold exercises, else 1,
// with complaint saying why (an upper bound above kMaxUpperBound).
int refuseBounds(const SheetChoice &choice, Complaint &complaint);

// Takes the choice and the listing of the exercises within its bounds;
// returns 0 when what it asks for is there, else 1, with complaint saying why and what
// would work: no exercise within the bounds, a sheet past the last, more
// questions than a Moodle export holds.
int refuseSelection(const SheetChoice &choice, const Listing &listing, Complaint &complaint);
