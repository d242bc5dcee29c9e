// SPDX-License-Identifier: MIT
// The lines that every form of the sheets writes alike, each without markup
// and without a line break: the title, where a sheet comes from, the
// instruction, the headings of a task and of a solution, what is given and
// the distances.
#pragma once

#include "layout.h"
#include "points.h"

#include <string_view>

// Takes an output; writes the title of the sheets.
void writeTitle(Output &out);

// Takes an output, the heading and a sheet; writes where it comes from:
// "Blatt 1 von 490 · Grenzen -5 bis 5 · 10 von 4.896 Aufgaben", or for
// the whole list "Alle 4.896 Aufgaben · Grenzen -5 bis 5". A filter adds
// "n = 3" before the count, a group "Gruppe A · " in front.
void writeSheetFacts(Output &out, const Heading &heading, int64_t sheet);

// Takes an output and the heading; writes the filter of the part counts,
// " · n = 3 bis 5", or nothing.
void writePartsFilter(Output &out, const Heading &heading);

// Takes an output; writes what the pupils are to do.
void writeInstruction(Output &out);

// Takes an output and what goes before and after each field and between
// two; writes the fields to fill in, "Name:", "Klasse:" and "Datum:".
void writeNameFields(Output &out, std::string_view before, std::string_view after,
                     std::string_view between);

// Takes an output, the heading and a sheet; writes "Blatt 1 von 490".
void writeSheetOfSheets(Output &out, const Heading &heading, int64_t sheet);

// Takes an output and the heading; writes the bounds, "Grenzen -5 bis 5".
void writeBounds(Output &out, const Heading &heading);

// Takes an output, the heading and a number; writes its place in the list,
// "Nr. 817 von 4.896".
void writeListNumber(Output &out, const Heading &heading, int64_t number);

// Takes an output, the heading, the place and the number; writes the
// heading of a task, "Aufgabe 3 (Nr. 817 von 4.896)", or for the whole
// list "Nr. 817 von 4.896".
void writeTaskHeading(Output &out, const Heading &heading, int64_t position, int64_t number);

// Takes an output and an exercise; writes what is given:
// "A(-5 | -4 | -3), B(-2 | 2 | 3), n = 3".
void writeGiven(Output &out, const Exercise &exercise);

// Takes an output, the heading and a sheet; writes the key's heading,
// "Lösungen zu Blatt 1 von 490", or "Lösungen zu allen 4.896 Aufgaben".
void writeKeyHeading(Output &out, const Heading &heading, int64_t sheet);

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

// Takes an output, the heading, a sheet and whether the page is of its
// key; writes what a page's head names: "Blatt 5 von 490", "Lösungen zu
// Blatt 5 von 490", or for the whole list "Alle 4.896 Aufgaben".
void writeSheetLabel(Output &out, const Heading &heading, int64_t sheet, bool key);

// Takes an output, a page and the pages (0 when not known); writes "Seite
// 2 von 3", or "Seite 2".
void writePageNumber(Output &out, int64_t page, int64_t pages);

// Takes an output, the heading and a sheet; writes the options that make
// it again: "Kennung: --von -5 --bis 5 --aufgaben 10 --blatt 3 --folge
// gemischt", with the filter "... --blatt 3 --teile 3-5 --folge gemischt",
// or for the whole list "Kennung: --von -5 --bis 5 --alle". Each option that chooses
// the exercises has its place here, and only here.
void writeIdentifier(Output &out, const Heading &heading, int64_t sheet);
