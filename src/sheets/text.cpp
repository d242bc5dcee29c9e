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
// that does not continue another). A word wider than a line stays whole.
void foldLine(Output &out, size_t lineStart, std::string_view indent) {
  size_t column = 0;
  size_t blank = 0; // the last blank of this piece, or 0
  for (size_t at = lineStart; at < out.used; ++at) {
    unsigned char c = static_cast<unsigned char>(out.buffer[at]);
    if ((c & 0xC0) == 0x80)
      continue;
    if (c == ' ' && column >= indent.size())
      blank = at;
    if (++column <= kLineWidth || blank == 0)
      continue;
    // The piece ends at its last blank, which becomes the line break, and
    // the next piece begins with the indent.
    std::memmove(out.buffer + blank + 1 + indent.size(), out.buffer + blank + 1,
                 out.used - blank - 1);
    out.buffer[blank] = '\n';
    std::copy(indent.begin(), indent.end(), out.buffer + blank + 1);
    out.used += indent.size();
    at = blank + indent.size();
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

// Takes an output and the heading; begins a new page, but for the first.
void newPage(Output &out, const Heading &heading) {
  if (heading.pages > 0)
    writeText(out, kNewPage);
}

// Takes an output, the heading and a sheet; writes where the sheet comes
// from and its Kennung, each folded, and a blank line.
void writeOrigin(Output &out, const Heading &heading, int64_t sheet) {
  size_t line = beginLine(out);
  writeSheetFacts(out, heading, sheet);
  endLine(out, line, {});
  line = beginLine(out);
  writeIdentifier(out, heading, sheet);
  endLine(out, line, kIndent);
  writeText(out, kLineEnd);
}

void begin(Output &, const Heading &) {}

void beginSheet(Output &out, const Heading &heading, int64_t sheet) {
  newPage(out, heading);
  writeTitle(out);
  writeText(out, kLineEnd);
  writeOrigin(out, heading, sheet);
  if (!heading.all) {
    writeNameFields(out, {}, kFieldLine, kFieldGap);
    writeText(out, kLineEnd);
    writeText(out, kLineEnd);
  }
  size_t line = beginLine(out);
  writeInstruction(out);
  endLine(out, line, {});
  writeText(out, kLineEnd);
}

void task(Output &out, const Heading &heading, int64_t position, int64_t number,
          const Exercise &exercise) {
  writeTaskHeading(out, heading, position, number);
  writeText(out, kLineEnd);
  size_t line = beginLine(out);
  writeGiven(out, exercise);
  endLine(out, line, kIndent);
  for (int i = heading.all ? 1 : exercise.parts + kRoomBeyondParts; i > 0; --i)
    writeText(out, kLineEnd);
}

void endSheet(Output &, const Heading &) {}

void beginKey(Output &out, const Heading &heading, int64_t sheet) {
  newPage(out, heading);
  writeKeyHeading(out, heading, sheet);
  writeText(out, kLineEnd);
  writeOrigin(out, heading, sheet);
}

// A solution: its heading, then indented the step, the points (folded
// between two) and the distances.
void solution(Output &out, const Heading &heading, int64_t position, int64_t number,
              const Exercise &exercise) {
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

void endKey(Output &, const Heading &) {}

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
