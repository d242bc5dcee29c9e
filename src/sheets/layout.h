// SPDX-License-Identifier: MIT
// The forms in which aufgaben-blatt writes its sheets: plain text, an HTML
// page to print, and Moodle XML. Each is a record of the same steps, which
// writeSheets (writer.h) takes in turn.
#pragma once

#include "console.h"
#include "head_texts.h"
#include "listing.h"
#include "search.h"
#include "sheet_order.h"

#include <cstdint>

// How a Moodle export is cut into files that Moodle's import takes: at
// question boundaries, each file at most limit bytes, the questions in
// their order. The Moodle layout counts the files as it goes and writes
// only the questions of file wanted, with its frame and categories; with
// wanted 0 it writes nothing and only counts.
struct MoodleFiles {
  int64_t limit;
  int64_t wanted;
  int64_t count = 0;            // files begun so far: all of them once the document is through
  int64_t bytes = 0;            // in the last file so far, with its frame
  int64_t sheet = 0;            // the sheet being written, 0 for the whole list
  bool categoryWritten = false; // its category stands in the last file
};

// What every page says about where its exercises come from.
struct Heading {
  SearchBounds bounds;
  Listing listing;
  bool all;           // the whole list, not sheets
  int64_t firstSheet; // the run of sheets written
  int64_t lastSheet;
  bool key;      // with the solutions
  int64_t pages; // sheets and keys begun so far
  bool duplex;   // each sheet and each key begins on an odd page
  // The exercises of the sheet or key being begun, in their order, so that
  // a form can lay out its pages before it writes the first; none for the
  // whole list, which goes out as the search finds it.
  const KeptExercise *exercises;
  int64_t count;
  SheetOrder order;
  PartsFilter parts;
  int32_t firstGroup; // the group of the run's first sheet, 1 for A, ...; 0 for none
  MoodleFiles *files; // for Moodle XML only
  HeadTexts texts;    // the teacher's own: title, head line, date
  bool points;        // points a task and the sheet's total
  bool shortKey;      // the key as one compact table a sheet
};

// The steps of a document, in the order writeSheets takes them: begin;
// for each sheet (or once, for the whole list) beginSheet, task for each
// exercise on it, endSheet; then, with the key, for each sheet beginKey,
// solution for each exercise, endKey; end. position is the exercise's
// place on its sheet (its number in the whole list), number its number in
// the list.
struct Layout {
  void (*begin)(Output &out, const Heading &heading);
  void (*beginSheet)(Output &out, const Heading &heading, int64_t sheet);
  void (*task)(Output &out, const Heading &heading, int64_t position, int64_t number,
               const Exercise &exercise);
  void (*endSheet)(Output &out, const Heading &heading, int64_t sheet);
  void (*beginKey)(Output &out, const Heading &heading, int64_t sheet);
  // None where each task holds its own solution.
  void (*solution)(Output &out, const Heading &heading, int64_t position, int64_t number,
                   const Exercise &exercise);
  void (*endKey)(Output &out, const Heading &heading, int64_t sheet);
  void (*end)(Output &out, const Heading &heading);
};

extern const Layout kTextLayout;
extern const Layout kHtmlLayout;
extern const Layout kMoodleLayout;
