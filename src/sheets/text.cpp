// SPDX-License-Identifier: MIT
// Sheets as plain text in UTF-8, to print as they are: each sheet and each
// key begins on a page of its own (a form feed before it), and no line is
// wider than 72 characters, what a printer's line holds at 10 characters
// an inch with its margins: longer ones are folded at a blank.
#include "phrases.h"

#include "points.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kNewPage = "\f";
constexpr std::string_view kLineEnd = "\n";
constexpr std::string_view kPointGap = " ";
// Room to work below each task on a sheet: a line for the step, each
// division point between A and B and the distance, and one more; on the
// whole list one line, between the tasks.
constexpr int kRoomBeyondParts = 2;
// Each field to fill in is followed by a line to write on.
constexpr std::string_view kFieldLine = " ______________";
constexpr std::string_view kFieldGap = "  ";
constexpr std::string_view kDateGap = " ";
// The points of a task after its heading: "Aufgabe 3 (3 Punkte)".
constexpr std::string_view kOpen = " (";
constexpr std::string_view kClose = ")";
// The compact key's columns: Aufgabe, Punkte and Abstand as wide as their
// heads, the numbers right-aligned, two blanks apart; then the points,
// whose folds are indented to where they begin.
constexpr size_t kShortKeyWidths[] = {7, 6, 7};
constexpr std::string_view kColumnGap = "  ";
constexpr std::string_view kBlanks = "                              ";
// No line is wider than this, in characters.
constexpr size_t kLineWidth = 72;
// What a solution's lines begin with, and a folded line of it goes on with.
constexpr std::string_view kIndent = "    ";
// Enough for the longest line and the indents of its folds: a solution's
// points at n = 100.
constexpr size_t kLineRoom = 8192;

// Takes an output, where the line began in its buffer and the indent of
// its continuations; folds the line written since at blanks, so that no
// piece is wider than kLineWidth characters (UTF-8: a character is a byte
// that does not continue another). A word wider than a line is cut where
// the line ends.
void foldLine(Output &out, size_t lineStart, std::string_view indent) {
  size_t column = 0;
  size_t blank = 0; // the last blank of this piece, or 0
  for (size_t at = lineStart; at < out.used; ++at) {
    unsigned char c = static_cast<unsigned char>(out.buffer[at]);
    if ((c & 0xC0) == 0x80)
      continue;
    if (c == ' ' && column >= indent.size())
      blank = at;
    if (++column <= kLineWidth)
      continue;
    // The piece ends at its last blank, which becomes the line break, or
    // before this character; the next piece begins with the indent.
    size_t cut = blank != 0 ? blank : at;
    size_t kept = blank != 0 ? 1 : 0; // the blank gives way to the break
    std::memmove(out.buffer + cut + 1 + indent.size(), out.buffer + cut + kept,
                 out.used - cut - kept);
    out.buffer[cut] = '\n';
    std::copy(indent.begin(), indent.end(), out.buffer + cut + 1);
    out.used += 1 + indent.size() - kept;
    at = cut + indent.size();
    column = indent.size();
    blank = 0;
  }
}

// Takes an output; returns where a line to fold begins, with room for the
// longest line held back, so that nothing of it is flushed before it is
// folded.
size_t beginLine(Output &out) {
  reserveOutput(out, kLineRoom);
  return out.used;
}

// Takes an output, where the line began and the indent of its
// continuations; folds it and ends it.
void endLine(Output &out, size_t lineStart, std::string_view indent) {
  foldLine(out, lineStart, indent);
  writeText(out, kLineEnd);
}

// Takes an output and a text; writes it as a line, folded.
void writeLine(Output &out, std::string_view text) {
  size_t line = beginLine(out);
  writeText(out, text);
  endLine(out, line, {});
}

// Takes an output and the heading; begins a new page, but for the first.
void newPage(Output &out, const Heading &heading) {
  if (heading.pages > 0)
    writeText(out, kNewPage);
}

// Takes an output and the heading; writes the teacher's title and head
// line.
void writeTitles(Output &out, const Heading &heading) {
  writeLine(out, heading.texts.title);
  if (!heading.texts.headLine.empty())
    writeLine(out, heading.texts.headLine);
}

// Takes an output, the heading and a sheet; writes the head of a key or of
// the whole list: the titles, the date, where it comes from and its
// Kennung, each folded, and a blank line.
void writeOrigin(Output &out, const Heading &heading, int64_t sheet) {
  writeTitles(out, heading);
  size_t line = 0;
  if (!heading.texts.date.empty()) {
    line = beginLine(out);
    writeFieldLabel(out, NameField::kDate);
    writeText(out, kDateGap);
    writeText(out, heading.texts.date);
    endLine(out, line, {});
  }
  line = beginLine(out);
  writeSheetFacts(out, heading, sheet);
  endLine(out, line, {});
  line = beginLine(out);
  writeIdentifier(out, heading, sheet);
  endLine(out, line, kIndent);
  writeText(out, kLineEnd);
}

// The compact keys written so far.
int64_t shortKeys = 0;

void begin(Output &, const Heading &) {
  shortKeys = 0;
}

// Takes an output and the heading; writes the fields to fill in, the date
// where it is given, and the line for the points.
void writeFields(Output &out, const Heading &heading) {
  size_t line = beginLine(out);
  for (NameField field : {NameField::kName, NameField::kClass, NameField::kDate}) {
    if (field != NameField::kName)
      writeText(out, kFieldGap);
    writeFieldLabel(out, field);
    if (field == NameField::kDate && !heading.texts.date.empty()) {
      writeText(out, kDateGap);
      writeText(out, heading.texts.date);
    } else {
      writeText(out, kFieldLine);
    }
  }
  endLine(out, line, {});
  if (heading.points) {
    writeTotalPoints(out, sheetPoints(heading));
    writeText(out, kLineEnd);
  }
  writeText(out, kLineEnd);
}

void beginSheet(Output &out, const Heading &heading, int64_t sheet) {
  newPage(out, heading);
  if (heading.all) {
    writeOrigin(out, heading, sheet);
  } else {
    writeTitles(out, heading);
    writeSheetName(out, heading, sheet);
    writeText(out, kLineEnd);
    writeText(out, kLineEnd);
    writeFields(out, heading);
  }
  size_t line = beginLine(out);
  writeInstruction(out);
  endLine(out, line, {});
  writeText(out, kLineEnd);
}

void task(Output &out, const Heading &heading, int64_t position, int64_t number,
          const Exercise &exercise) {
  writeTaskHeading(out, heading, position, number);
  if (heading.points && !heading.all) {
    writeText(out, kOpen);
    writePoints(out, pointsOf(exercise.parts));
    writeText(out, kClose);
  }
  writeText(out, kLineEnd);
  size_t line = beginLine(out);
  writeGiven(out, exercise);
  endLine(out, line, kIndent);
  for (int i = heading.all ? 1 : exercise.parts + kRoomBeyondParts; i > 0; --i)
    writeText(out, kLineEnd);
}

// The foot of a sheet: its Kennung.
void endSheet(Output &out, const Heading &heading, int64_t sheet) {
  if (heading.all)
    return;
  size_t line = beginLine(out);
  writeIdentifier(out, heading, sheet);
  endLine(out, line, kIndent);
}

// Takes an output, a number as written and a width; writes the number
// right-aligned in that many characters.
void writeRightAligned(Output &out, std::string_view text, size_t width) {
  for (size_t i = text.size(); i < width; ++i)
    writeText(out, " ");
  writeText(out, text);
}

void beginKey(Output &out, const Heading &heading, int64_t sheet) {
  if (!heading.shortKey) {
    newPage(out, heading);
    writeKeyHeading(out, heading, sheet);
    writeText(out, kLineEnd);
    writeOrigin(out, heading, sheet);
    return;
  }
  // The compact keys follow each other, a blank line apart.
  if (shortKeys++ == 0)
    newPage(out, heading);
  else
    writeText(out, kLineEnd);
  writeShortKeyHeading(out, heading, sheet);
  writeText(out, kLineEnd);
  size_t line = beginLine(out);
  writeIdentifier(out, heading, sheet);
  endLine(out, line, kIndent);
  // The columns: Aufgabe, Punkte, Abstand and the points, which may fold.
  for (int column : {0, 1, 3, 2}) {
    if (column == 1 && !heading.points)
      continue;
    if (column != 0)
      writeText(out, kColumnGap);
    writeShortKeyColumn(out, column);
  }
  writeText(out, kLineEnd);
}

// A solution: its heading, then indented the step, the points (folded
// between two) and the distances; in the compact key one row: the task,
// its points, the distance and the points between A and B.
void solution(Output &out, const Heading &heading, int64_t position, int64_t number,
              const Exercise &exercise) {
  if (heading.shortKey) {
    char figures[3][kMaxNumberText];
    std::string_view cells[3];
    const double values[] = {static_cast<double>(position),
                             static_cast<double>(pointsOf(exercise.parts)), exercise.partDistance};
    for (int i = 0; i < 3; ++i)
      cells[i] = {figures[i], static_cast<size_t>(putRounded(figures[i], values[i]) - figures[i])};
    size_t line = beginLine(out);
    size_t indent = 0;
    for (int column : {0, 1, 2}) {
      if (column == 1 && !heading.points)
        continue;
      if (column != 0) {
        writeText(out, kColumnGap);
        indent += kColumnGap.size();
      }
      writeRightAligned(out, cells[column], kShortKeyWidths[column]);
      indent += kShortKeyWidths[column];
    }
    writeText(out, kColumnGap);
    indent += kColumnGap.size();
    for (int k = 1; k < exercise.parts; ++k) {
      if (k > 1)
        writeText(out, kPointGap);
      writeDivisionPoint(out, k, exercise);
    }
    endLine(out, line, {kBlanks.data(), indent});
    return;
  }
  writeSolutionHeading(out, heading, position, number);
  writeText(out, kLineEnd);
  writeText(out, kIndent);
  writeStep(out, exercise);
  writeText(out, kLineEnd);
  size_t line = beginLine(out);
  writeText(out, kIndent);
  for (int k = 0; k <= exercise.parts; ++k) {
    if (k > 0)
      writeText(out, kPointGap);
    writeDivisionPoint(out, k, exercise);
  }
  endLine(out, line, kIndent);
  line = beginLine(out);
  writeText(out, kIndent);
  writeDistances(out, exercise);
  endLine(out, line, kIndent);
  writeText(out, kLineEnd);
}

void endKey(Output &, const Heading &, int64_t) {}

void end(Output &, const Heading &) {}

} // namespace

const Layout kTextLayout = {
    .begin = begin,
    .beginSheet = beginSheet,
    .task = task,
    .endSheet = endSheet,
    .beginKey = beginKey,
    .solution = solution,
    .endKey = endKey,
    .end = end,
};
