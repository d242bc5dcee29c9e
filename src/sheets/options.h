// SPDX-License-Identifier: MIT
// The command line of aufgaben-blatt: which exercises, how many a sheet,
// which sheets, in which form, with or without the key, and the texts of
// the sheet's head.
#pragma once

#include "head_texts.h"
#include "sheet_order.h"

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
  SheetOrder order = SheetOrder::kGraded;  // --folge
  PartsFilter parts;                       // --teile
  int32_t firstGroup = 0;                  // the first sheet's group, 1 for A (--gruppen), or 0
  int64_t file = 0;                        // --datei, 0 when not given
  int32_t fileMegabytes = 2;               // --dateigroesse
  HeadTexts texts;                         // --titel, --kopfzeile, --datum
  bool points = true;                      // not --ohne-punkte
  bool shortKey = false;                   // --kurzloesung
  bool practice = false;                   // --ueben S: exercises to practise with
  int64_t practiceStart = 0;               // S
  int64_t firstDraw = 1;                   // --ziehung I or I-J
  int64_t lastDraw = 1;
};

// What to do after reading the command line.
enum class Command { kWrite, kHelp, kVersion, kUsageError };

// Why a command line is refused: one line, in pieces, without the
// program's name.
struct Complaint {
  char text[512];
  size_t size;
};

// Takes the arguments after the program's name, in UTF-8; fills choice
// from them and returns what to do. For kUsageError, complaint says what
// is wrong and how to ask for help: an unknown option or an argument that
// is none ("--" ends the options), an option given twice, a value that is
// missing, or no whole number within its range (each bound from
// kMinLowerBound to kMaxUpperBound), bounds the wrong way round, a text of
// the head that is none (head_texts.h), a Kennung that is none or that
// other options contradict, or options that do not go together; with
// --ueben, an option of the sheets; --ziehung without --ueben.
Command readCommandLine(int count, const char *const *arguments, SheetChoice &choice,
                        Complaint &complaint);

// The most questions a Moodle export holds, over all its files.
constexpr int64_t kMaxMoodleQuestions = 10000;

// The lowest lower bound. A sheet of 10 at -1000..100 takes about 2 s of
// processor time on a 2-core machine of 2026 and some 60 MB, almost all of
// it in picking its exercises, which grows with the square of the span;
// its N, 773,913,524,690,976, is far from the 2^63 that counts it (see
// doc/performance.md).
constexpr int32_t kMinLowerBound = -1000;

// A file of a Moodle export holds at most --dateigroesse megabytes (of
// kMegabyte bytes): 2 by default, within PHP's default upload limit
// (upload_max_filesize = 2M, 2,097,152 bytes); at most 8, as Moodle's import
// spends about 47 bytes of memory on each byte of the file and stops at its
// 512 MB memory limit (8.6 MB took 406 MB; 12.3 MB failed).
constexpr int32_t kMaxMoodleFileMegabytes = 8;
constexpr int64_t kMegabyte = 1000000;

// Takes the choice, the listing its order planned (N in whole, T), the
// exercises kept by the part counts, and the strata of the whole list and
// how many (counted when the choice has a filter or an order that needs
// them); returns 0 when what it asks for is there, else 1, with complaint
// saying why and what would work: no exercise within the bounds, none with
// the part counts asked for (and which there are), a sheet past the last
// (and for the graded order what bounds it), more questions than a Moodle
// export holds.
int refuseSelection(const SheetChoice &choice, const Listing &listing, int64_t kept,
                    const SheetStratum *strata, int count, Complaint &complaint);

// Takes the choice and J, the files its Moodle export needs; returns 0
// when the file asked for is one of them (--datei may be left out for one
// file), else 1, with complaint naming J and --datei.
int refuseFile(const SheetChoice &choice, int64_t files, Complaint &complaint);
