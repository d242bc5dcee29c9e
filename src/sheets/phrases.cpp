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
// Two lines in the text form; in HTML the line break is a blank.
constexpr std::string_view kInstruction =
    "Die Punkte A und B teilen ihre Strecke in n gleiche Teile. Berechne die\n"
    "Teilpunkte P0, P1, …, Pn und den Abstand benachbarter Teilpunkte.";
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
constexpr std::string_view kDistance = "Abstand von A und B: ";
constexpr std::string_view kPartDistance = ", Abstand benachbarter Teilpunkte: ";

// Takes an output, the heading and a sheet; writes "Blatt 1 von 490".
void writeSheetOfSheets(Output &out, const Heading &heading, int64_t sheet) {
  writeText(out, kSheet);
  writeGermanCount(out, sheet);
  writeText(out, kOf);
  writeGermanCount(out, heading.listing.sheets);
}

} // namespace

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
  writeGermanCount(out, heading.listing.total);
}

void writeTitle(Output &out) {
  writeText(out, kTitle);
}

void writeSheetFacts(Output &out, const Heading &heading, int64_t sheet) {
  if (heading.all) {
    writeText(out, kAll);
    writeGermanCount(out, heading.listing.total);
    writeText(out, kExercises);
    writeText(out, kSeparator);
    writeBounds(out, heading);
    return;
  }
  writeSheetOfSheets(out, heading, sheet);
  writeText(out, kSeparator);
  writeBounds(out, heading);
  writeText(out, kSeparator);
  writeGermanCount(out, sheetSize(heading.listing, sheet));
  writeText(out, kOf);
  writeGermanCount(out, heading.listing.total);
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
    writeGermanCount(out, heading.listing.total);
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
  writeText(out, kDistance);
  writeGivenValue(out, exercise.distance);
  writeText(out, kPartDistance);
  writeGivenValue(out, exercise.partDistance);
}
