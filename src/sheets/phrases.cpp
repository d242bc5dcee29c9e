// SPDX-License-Identifier: MIT
#include "phrases.h"

#include "numbers.h"
#include "points.h"
#include "sheet_code.h"

namespace {

// Puts the German lines of a sheet together from fixed pieces of text, formatted numbers and
// values of the heading or an exercise. Everything is appended to the output at once, so the order
// of the calls is the order of the words. Small writers serve as parts of larger ones: the facts
// of a sheet or document begin with its name and go on with bounds, filter and counts. Where
// heading.all is set, the wording is for the whole list, and sheet numbers and positions are not
// written.
constexpr std::string_view kSheet = "Blatt ";
constexpr std::string_view kOf = " von ";
constexpr std::string_view kSeparator = " · ";
constexpr std::string_view kBounds = "Grenzen ";
constexpr std::string_view kTo = " bis ";
constexpr std::string_view kExercises = " Aufgaben";
constexpr std::string_view kAll = "Alle ";
constexpr std::string_view kInstruction =
    "Teile die Strecke AB in n gleich lange Teile. Gib die Teilpunkte an und den Abstand "
    "benachbarter Teilpunkte.";
// Indexed by the value of NameField, so the labels have to stand in the order of its enumerators.
constexpr std::string_view kFieldLabels[] = {"Name:", "Klasse:", "Datum:"};
constexpr std::string_view kTask = "Aufgabe ";
constexpr std::string_view kNumber = "Nr. ";
constexpr std::string_view kOpen = " (";
constexpr std::string_view kClose = ")";
constexpr std::string_view kPoints = " Punkte";
constexpr std::string_view kTotalPoints = "Punkte: ___ / ";
constexpr std::string_view kGivenA = "A(";
// Closes the bracket that kGivenA opens and opens the next one, which kGivenParts closes;
// writeGiven has to write the three in this order.
constexpr std::string_view kGivenB = "), B(";
constexpr std::string_view kGivenParts = "), n = ";
constexpr std::string_view kKey = "Lösungen zu ";
constexpr std::string_view kShortKey = "Kurzlösung zu ";
constexpr std::string_view kShortKeys = "Kurzlösungen";
// Indexed by the column, from 0; there have to be kShortKeyColumns of them (phrases.h).
constexpr std::string_view kShortKeyHeads[] = {"Aufgabe", "Punkte", "Teilpunkte P1 bis Pn−1",
                                               "Abstand"};
constexpr std::string_view kKeyOfAll = "allen ";
constexpr std::string_view kStep = "Schritt (B − A)/n = (";
constexpr std::string_view kLength = "Länge der Strecke AB: ";
constexpr std::string_view kPartDistance = ", Abstand benachbarter Teilpunkte: ";
constexpr std::string_view kSheets = "Blätter ";
constexpr std::string_view kPage = "Seite ";
constexpr std::string_view kGroup = "Gruppe ";
constexpr std::string_view kIdentifier = "Kennung: ";

} // namespace

void writeSheetOfSheets(Output &out, const Heading &heading, int64_t sheet) {
  writeText(out, kSheet);
  writeGermanCount(out, sheet);
  writeText(out, kOf);
  writeGermanCount(out, heading.listing.sheets);
}

void writeBounds(Output &out, const Heading &heading) {
  writeText(out, kBounds);
  writeInteger(out, heading.bounds.lower);
  writeText(out, kTo);
  writeInteger(out, heading.bounds.upper);
}

void writeListNumber(Output &out, const Heading &heading, int64_t number) {
  writeText(out, kNumber);
  writeGermanCount(out, number);
  writeText(out, kOf);
  // Out of the whole list, not of the exercises kept: a filter leaves this total as it is, unlike
  // the counts in writeFactsOf.
  writeGermanCount(out, heading.listing.whole);
}

void writePartsFilter(Output &out, const Heading &heading) {
  // The separator belongs to the filter's text, so that without a filter no stray separator is
  // left between bounds and count.
  if (!heading.parts.given)
    return;
  writeText(out, kSeparator);
  // putPartCounts writes straight into the buffer and checks no bounds, hence the room reserved
  // first. The end it returns then sets used, so only what was written counts, not all that was
  // reserved.
  char *p = reserveOutput(out, kMaxPartsText);
  out.used = putPartCounts(p, heading.parts, false) - out.buffer;
}

namespace {

// Takes an output, the heading, how many exercises and where they are
// from (what writeDocumentTitle or writeSheetOfSheets wrote before);
// writes the rest of the facts: " · Grenzen -5 bis 5 · 10 von 4.896
// Aufgaben", or for the whole list "Alle 4.896 Aufgaben · Grenzen -5 bis
// 5", with the filter.
void writeFactsOf(Output &out, const Heading &heading, int64_t count) {
  // For the whole list the callers have written nothing yet, so this starts without a separator;
  // count is not read here.
  if (heading.all) {
    writeText(out, kAll);
    writeGermanCount(out, heading.listing.kept);
    writeText(out, kExercises);
    writeText(out, kSeparator);
    writeBounds(out, heading);
    writePartsFilter(out, heading);
    return;
  }
  // Follows the name of the sheet or document that the caller has just written.
  writeText(out, kSeparator);
  writeBounds(out, heading);
  writePartsFilter(out, heading);
  writeText(out, kSeparator);
  writeGermanCount(out, count);
  writeText(out, kOf);
  writeGermanCount(out, heading.listing.kept);
  writeText(out, kExercises);
}

} // namespace

void writeSheetFacts(Output &out, const Heading &heading, int64_t sheet) {
  if (!heading.all)
    writeSheetOfSheets(out, heading, sheet);
  // The 0 is only a filler: writeFactsOf does not read the count for the whole list.
  writeFactsOf(out, heading, heading.all ? 0 : sheetSize(heading.listing, sheet));
}

void writeDocumentFacts(Output &out, const Heading &heading) {
  int64_t count = 0;
  if (!heading.all) {
    writeDocumentTitle(out, heading);
    // Adds up the sizes sheet by sheet, both ends included, as sheets may differ in size: 10, 10
    // and 6 give 26.
    for (int64_t sheet = heading.firstSheet; sheet <= heading.lastSheet; ++sheet)
      count += sheetSize(heading.listing, sheet);
  }
  writeFactsOf(out, heading, count);
}

void writeInstruction(Output &out) {
  writeText(out, kInstruction);
}

void writeFieldLabel(Output &out, NameField field) {
  writeText(out, kFieldLabels[static_cast<int>(field)]);
}

void writeSheetName(Output &out, const Heading &heading, int64_t sheet) {
  if (heading.all) {
    writeDocumentTitle(out, heading);
    return;
  }
  if (heading.firstGroup == 0) {
    writeText(out, kSheet);
    writeGermanCount(out, sheet);
    return;
  }
  writeText(out, kGroup);
  // The letters run on from the first sheet's group: with firstGroup 2 and firstSheet 5, sheet 6
  // gets 'A' + 2 - 1 + 1, which is C. The group has to stay within 1 to 26 to give a letter.
  char letter = static_cast<char>('A' + heading.firstGroup - 1 + (sheet - heading.firstSheet));
  writeText(out, {&letter, 1});
}

void writeTaskHeading(Output &out, const Heading &heading, int64_t position, int64_t number) {
  if (heading.all) {
    writeListNumber(out, heading, number);
    return;
  }
  writeText(out, kTask);
  writeGermanCount(out, position);
}

int64_t pointsOf(int32_t parts) {
  return parts;
}

// Adds up the exercises that the heading holds at the moment, so it has to be set for the sheet in
// question first; n of 3, 5 and 2 give 10, and no exercises give 0.
int64_t sheetPoints(const Heading &heading) {
  int64_t points = 0;
  for (int64_t i = 0; i < heading.count; ++i)
    points += pointsOf(heading.exercises[i].candidate.parts);
  return points;
}

void writePoints(Output &out, int64_t points) {
  writeGermanCount(out, points);
  writeText(out, kPoints);
}

void writeTotalPoints(Output &out, int64_t points) {
  writeText(out, kTotalPoints);
  writeGermanCount(out, points);
}

void writeGiven(Output &out, const Exercise &exercise) {
  writeText(out, kGivenA);
  writeGivenCoordinates(out, exercise.a);
  writeText(out, kGivenB);
  writeGivenCoordinates(out, exercise.b);
  writeText(out, kGivenParts);
  writeInteger(out, exercise.parts);
}

void writeKeyHeading(Output &out, const Heading &heading, int64_t sheet) {
  writeText(out, kKey);
  // Does not go through writeSheetName, as the German needs "allen" after "zu" where the name has
  // "Alle".
  if (heading.all) {
    writeText(out, kKeyOfAll);
    writeGermanCount(out, heading.listing.kept);
    writeText(out, kExercises);
    return;
  }
  writeSheetName(out, heading, sheet);
}

void writeShortKeyHeading(Output &out, const Heading &heading, int64_t sheet) {
  writeText(out, kShortKey);
  writeSheetName(out, heading, sheet);
}

void writeShortKeysLabel(Output &out) {
  writeText(out, kShortKeys);
}

void writeShortKeyColumn(Output &out, int column) {
  // The column has to be from 0 to kShortKeyColumns - 1; it is not checked here.
  writeText(out, kShortKeyHeads[column]);
}

void writeSolutionHeading(Output &out, const Heading &heading, int64_t position, int64_t number) {
  writeText(out, kNumber);
  writeGermanCount(out, number);
  // The whole list has no tasks numbered by sheet, so the list number stands alone.
  if (heading.all)
    return;
  writeText(out, kOpen);
  writeText(out, kTask);
  writeGermanCount(out, position);
  writeText(out, kClose);
}

void writeDistances(Output &out, const Exercise &exercise) {
  writeText(out, kLength);
  writeGivenValue(out, exercise.distance);
  writeText(out, kPartDistance);
  writeGivenValue(out, exercise.partDistance);
}

void writeStep(Output &out, const Exercise &exercise) {
  // kStep ends with an open bracket, which kClose closes after the coordinates.
  writeText(out, kStep);
  writeGivenCoordinates(out, exercise.step);
  writeText(out, kClose);
}

void writeDocumentTitle(Output &out, const Heading &heading) {
  if (heading.all) {
    writeText(out, kAll);
    writeGermanCount(out, heading.listing.kept);
    writeText(out, kExercises);
    return;
  }
  // A single sheet takes the singular, through the same writer as writeSheetFacts, so both give
  // the same text for it.
  if (heading.firstSheet == heading.lastSheet) {
    writeSheetOfSheets(out, heading, heading.firstSheet);
    return;
  }
  writeText(out, kSheets);
  writeGermanCount(out, heading.firstSheet);
  writeText(out, kTo);
  writeGermanCount(out, heading.lastSheet);
  writeText(out, kOf);
  writeGermanCount(out, heading.listing.sheets);
}

void writeSheetLabel(Output &out, const Heading &heading, int64_t sheet, bool key) {
  if (key) {
    writeKeyHeading(out, heading, sheet);
    return;
  }
  writeSheetName(out, heading, sheet);
}

void writePageNumber(Output &out, int64_t page, int64_t pages) {
  writeText(out, kPage);
  writeGermanCount(out, page);
  if (pages == 0)
    return;
  writeText(out, kOf);
  writeGermanCount(out, pages);
}

void writeIdentifier(Output &out, const Heading &heading, int64_t sheet) {
  writeText(out, kIdentifier);
  // For the whole list, perSheet, order and sheet get fixed values, so its code depends neither on
  // the order chosen nor on the sheet passed in. The group counts on from the first sheet as in
  // writeSheetName: firstGroup 2 and firstSheet 5 give 3 for sheet 6, the C of its name; 0 stays
  // 0, for no group.
  SheetCode code{.bounds = heading.bounds,
                 .perSheet = heading.all ? 0 : heading.listing.perSheet,
                 .order = heading.all ? SheetOrder::kMixed : heading.order,
                 .group =
                     heading.firstGroup == 0
                         ? 0
                         : heading.firstGroup + static_cast<int32_t>(sheet - heading.firstSheet),
                 .parts = heading.parts,
                 .sheet = heading.all ? 1 : sheet};
  // Written in place as in writePartsFilter: room for the longest code first, then used is set
  // from the end returned.
  char *p = reserveOutput(out, kMaxCodeText);
  out.used = putSheetCode(p, code) - out.buffer;
}
