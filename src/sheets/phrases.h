// SPDX-License-Identifier: MIT
// The lines that every form of the sheets writes alike, each without markup
// and without a line break: where a sheet comes from, its name, the
// instruction, the headings of a task and of a solution, what is given,
// the points and the distances. The teacher's own texts (HeadTexts) are
// not among them: each form writes those itself, escaped as it needs.
#pragma once

#include "layout.h"
#include "points.h"

#include <string_view>

// Takes an output, the heading and a sheet; writes where it comes from,
// for the teacher: "Blatt 1 von 490 · Grenzen -5 bis 5 · 10 von 4.896
// Aufgaben", or for the whole list "Alle 4.896 Aufgaben · Grenzen -5 bis
// 5". A filter adds "n = 3" before the count.
void writeSheetFacts(Output &out, const Heading &heading, int64_t sheet);

// Takes an output and the heading; writes the filter of the part counts,
// " · n = 3 bis 5", or nothing.
void writePartsFilter(Output &out, const Heading &heading);

// Takes an output; writes what the pupils are to do.
void writeInstruction(Output &out);

// The fields to fill in on a sheet.
enum class NameField { kName, kClass, kDate };

// Takes an output and a field; writes its label, "Name:", "Klasse:" or
// "Datum:".
void writeFieldLabel(Output &out, NameField field);

// Takes an output, the heading and a sheet; writes "Blatt 1 von 490".
void writeSheetOfSheets(Output &out, const Heading &heading, int64_t sheet);

// Takes an output, the heading and a sheet; writes the sheet's name on
// the pupils' pages: its group, "Gruppe A", or "Blatt 3"; for the whole
// list "Alle 4.896 Aufgaben".
void writeSheetName(Output &out, const Heading &heading, int64_t sheet);

// Takes an output and the heading; writes the bounds, "Grenzen -5 bis 5".
void writeBounds(Output &out, const Heading &heading);

// Takes an output, the heading and a number; writes its place in the list,
// "Nr. 817 von 4.896".
void writeListNumber(Output &out, const Heading &heading, int64_t number);

// Takes an output, the heading, the place and the number; writes the
// heading of a task, "Aufgabe 3", or for the whole list "Nr. 817 von
// 4.896".
void writeTaskHeading(Output &out, const Heading &heading, int64_t position, int64_t number);

// Takes n; returns the points of a task with n parts, by the rule: a
// point for each division point sought between A and B (n - 1) and one
// for the distance between neighbouring points, n in all.
int64_t pointsOf(int32_t parts);

// Takes the heading; returns the points of the sheet or key being begun.
int64_t sheetPoints(const Heading &heading);

// Takes an output and points; writes "3 Punkte".
void writePoints(Output &out, int64_t points);

// Takes an output and the points of a sheet; writes where the pupil's
// points go: "Punkte: ___ / 24".
void writeTotalPoints(Output &out, int64_t points);

// Takes an output and an exercise; writes what is given:
// "A(-5 | -4 | -3), B(-2 | 2 | 3), n = 3".
void writeGiven(Output &out, const Exercise &exercise);

// Takes an output, the heading and a sheet; writes the key's heading,
// "Lösungen zu Blatt 3" (or "... zu Gruppe A"), or "Lösungen zu allen
// 4.896 Aufgaben".
void writeKeyHeading(Output &out, const Heading &heading, int64_t sheet);

// Takes an output, the heading and a sheet; writes the heading of a
// compact key, "Kurzlösung zu Blatt 3" (or "... zu Gruppe A").
void writeShortKeyHeading(Output &out, const Heading &heading, int64_t sheet);

// Takes an output; writes what the pages of the compact keys are headed
// with, "Kurzlösungen".
void writeShortKeysLabel(Output &out);

// Takes an output; writes the heads of the compact key's columns, each
// after the one before: "Aufgabe", "Punkte", "P1 bis Pn−1", "Abstand".
void writeShortKeyColumn(Output &out, int column);
constexpr int kShortKeyColumns = 4;

// Takes an output, the heading, the place and the number; writes the
// heading of a solution, "Nr. 817 (Aufgabe 3)", or "Nr. 817".
void writeSolutionHeading(Output &out, const Heading &heading, int64_t position, int64_t number);

// Takes an output and an exercise; writes both distances: "Länge der
// Strecke AB: 9, Abstand benachbarter Teilpunkte: 3".
void writeDistances(Output &out, const Exercise &exercise);

// Takes an output and an exercise; writes the step from one division point
// to the next: "Schritt (B − A)/n = (1 | 2 | -2)".
void writeStep(Output &out, const Exercise &exercise);

// Takes an output and the heading; writes what the document holds, as its
// title and the name to save it under: "Blatt 5 von 490", "Blätter 1 bis
// 30 von 490" or "Alle 4.896 Aufgaben".
void writeDocumentTitle(Output &out, const Heading &heading);

// Takes an output and the heading; writes where the whole document's
// exercises come from: "Blätter 1 bis 3 von 490 · Grenzen -5 bis 5 · 30
// von 4.896 Aufgaben", for one sheet as writeSheetFacts does, for the
// whole list "Alle 4.896 Aufgaben · Grenzen -5 bis 5".
void writeDocumentFacts(Output &out, const Heading &heading);

// Takes an output, the heading, a sheet and whether the page is of its
// key; writes what a page's head names: "Blatt 5", "Gruppe A",
// "Lösungen zu Blatt 5", or for the whole list "Alle 4.896 Aufgaben".
void writeSheetLabel(Output &out, const Heading &heading, int64_t sheet, bool key);

// Takes an output, a page and the pages (0 when not known); writes "Seite
// 2 von 3", or "Seite 2".
void writePageNumber(Output &out, int64_t page, int64_t pages);

// Takes an output, the heading and a sheet; writes its Kennung, the code
// that makes it again (sheet_code.h): "Kennung: 7K2M-Q9XA-3".
void writeIdentifier(Output &out, const Heading &heading, int64_t sheet);
