// SPDX-License-Identifier: MIT
#include "phrases.h"

#include "numbers.h"
#include "points.h"

namespace {

constexpr std::string_view kTitle = "Teilpunkte einer Strecke im Raum";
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
constexpr std::string_view kNameFields[] = {"Name:", "Klasse:", "Datum:"};
constexpr std::string_view kTask = "Aufgabe ";
constexpr std::string_view kNumber = "Nr. ";
constexpr std::string_view kOpen = " (";
constexpr std::string_view kClose = ")";
constexpr std::string_view kGivenA = "A(";
constexpr std::string_view kGivenB = "), B(";
constexpr std::string_view kGivenParts = "), n = ";
constexpr std::string_view kKey = "Lösungen zu ";
constexpr std::string_view kKeyOfAll = "allen ";
constexpr std::string_view kStep = "Schritt (B − A)/n = (";
constexpr std::string_view kLength = "Länge der Strecke AB: ";
constexpr std::string_view kPartDistance = ", Abstand benachbarter Teilpunkte: ";
constexpr std::string_view kSheets = "Blätter ";
constexpr std::string_view kPage = "Seite ";
// The options that make a sheet again, as aufgaben-blatt takes them.
constexpr std::string_view kGroup = "Gruppe ";
constexpr std::string_view kIdentifier = "Kennung: --von ";
constexpr std::string_view kIdentifierUpper = " --bis ";
constexpr std::string_view kIdentifierPerSheet = " --aufgaben ";
constexpr std::string_view kIdentifierSheet = " --blatt ";
constexpr std::string_view kIdentifierAll = " --alle";
constexpr std::string_view kIdentifierParts = " --teile ";
constexpr std::string_view kIdentifierOrder = " --folge ";

// Takes an output and the heading; writes the filter of the part counts
// as the identifier gives it, " --teile 2,4-6", or nothing.
void writeIdentifierParts(Output &out, const Heading &heading) {
  if (!heading.parts.given)
    return;
  writeText(out, kIdentifierParts);
  char *p = reserveOutput(out, kMaxPartsText);
  out.used = putPartCounts(p, heading.parts, true) - out.buffer;
}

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
  writeGermanCount(out, heading.listing.whole);
}

void writePartsFilter(Output &out, const Heading &heading) {
  if (!heading.parts.given)
    return;
  writeText(out, kSeparator);
  char *p = reserveOutput(out, kMaxPartsText);
  out.used = putPartCounts(p, heading.parts, false) - out.buffer;
}

void writeTitle(Output &out) {
  writeText(out, kTitle);
}

void writeSheetFacts(Output &out, const Heading &heading, int64_t sheet) {
  if (heading.all) {
    writeText(out, kAll);
    writeGermanCount(out, heading.listing.kept);
    writeText(out, kExercises);
    writeText(out, kSeparator);
    writeBounds(out, heading);
    writePartsFilter(out, heading);
    return;
  }
  if (heading.groups) {
    writeText(out, kGroup);
    char letter = static_cast<char>('A' + (sheet - heading.firstSheet));
    writeText(out, {&letter, 1});
    writeText(out, kSeparator);
  }
  writeSheetOfSheets(out, heading, sheet);
  writeText(out, kSeparator);
  writeBounds(out, heading);
  writePartsFilter(out, heading);
  writeText(out, kSeparator);
  writeGermanCount(out, sheetSize(heading.listing, sheet));
  writeText(out, kOf);
  writeGermanCount(out, heading.listing.kept);
  writeText(out, kExercises);
}

void writeInstruction(Output &out) {
  writeText(out, kInstruction);
}

void writeNameFields(Output &out, std::string_view before, std::string_view after,
                     std::string_view between) {
  for (std::string_view field : kNameFields) {
    if (field != kNameFields[0])
      writeText(out, between);
    writeText(out, before);
    writeText(out, field);
    writeText(out, after);
  }
}

void writeTaskHeading(Output &out, const Heading &heading, int64_t position, int64_t number) {
  if (heading.all) {
    writeListNumber(out, heading, number);
    return;
  }
  writeText(out, kTask);
  writeGermanCount(out, position);
  writeText(out, kOpen);
  writeListNumber(out, heading, number);
  writeText(out, kClose);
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
  if (heading.all) {
    writeText(out, kKeyOfAll);
    writeGermanCount(out, heading.listing.kept);
    writeText(out, kExercises);
    return;
  }
  writeSheetOfSheets(out, heading, sheet);
}

void writeSolutionHeading(Output &out, const Heading &heading, int64_t position, int64_t number) {
  writeText(out, kNumber);
  writeGermanCount(out, number);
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
  if (heading.all) {
    writeDocumentTitle(out, heading);
    return;
  }
  writeSheetOfSheets(out, heading, sheet);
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
  writeInteger(out, heading.bounds.lower);
  writeText(out, kIdentifierUpper);
  writeInteger(out, heading.bounds.upper);
  if (heading.all) {
    writeText(out, kIdentifierAll);
    writeIdentifierParts(out, heading);
    return;
  }
  writeText(out, kIdentifierPerSheet);
  writeInteger(out, heading.listing.perSheet);
  writeText(out, kIdentifierSheet);
  writeInteger(out, sheet);
  writeIdentifierParts(out, heading);
  writeText(out, kIdentifierOrder);
  writeText(out, orderName(heading.order));
}
