// SPDX-License-Identifier: MIT
// Sheets as plain text in UTF-8, to print as they are: each sheet and each
// key begins on a page of its own (a form feed before it), and the key's
// long lines of points are folded.
#include "phrases.h"

#include "points.h"

namespace {

constexpr std::string_view kNewPage = "\f";
constexpr std::string_view kLineEnd = "\n";
constexpr std::string_view kColon = ": ";
constexpr std::string_view kPointGap = " ";
// Room to work below each task: this many empty lines on a sheet; on the
// whole list one, between the tasks.
constexpr int kRoomLines = 5;
// Each field to fill in is followed by a line to write on.
constexpr std::string_view kFieldLine = " ________________";
constexpr std::string_view kFieldGap = "  ";
// A folded line of points is at most this wide, and goes on indented.
constexpr int kLineWidth = 78;
constexpr std::string_view kIndent = "    ";
// Enough for a solution's heading and every number in it.
constexpr size_t kHeadingRoom = 4096;

// Takes an output and the heading; begins a new page, but for the first.
void newPage(Output &out, const Heading &heading) {
  if (heading.pages > 0)
    writeText(out, kNewPage);
}

void begin(Output &, const Heading &) {}

void beginSheet(Output &out, const Heading &heading, int64_t sheet) {
  newPage(out, heading);
  writeTitle(out);
  writeText(out, kLineEnd);
  writeSheetFacts(out, heading, sheet);
  writeText(out, kLineEnd);
  writeText(out, kLineEnd);
  if (!heading.all) {
    writeNameFields(out, {}, kFieldLine, kFieldGap);
    writeText(out, kLineEnd);
    writeText(out, kLineEnd);
  }
  writeInstruction(out);
  writeText(out, kLineEnd);
  writeText(out, kLineEnd);
}

void task(Output &out, const Heading &heading, int64_t position, int64_t number,
          const Exercise &exercise) {
  writeTaskHeading(out, heading, position, number);
  writeText(out, kLineEnd);
  writeGiven(out, exercise);
  writeText(out, kLineEnd);
  for (int i = heading.all ? 1 : kRoomLines; i > 0; --i)
    writeText(out, kLineEnd);
}

void endSheet(Output &, const Heading &) {}

void beginKey(Output &out, const Heading &heading, int64_t sheet) {
  newPage(out, heading);
  writeKeyHeading(out, heading, sheet);
  writeText(out, kLineEnd);
  writeSheetFacts(out, heading, sheet);
  writeText(out, kLineEnd);
  writeText(out, kLineEnd);
}

void solution(Output &out, const Heading &heading, int64_t position, int64_t number,
              const Exercise &exercise) {
  // Room for the heading, so that nothing is flushed before its width is
  // known.
  reserveOutput(out, kHeadingRoom);
  size_t lineStart = out.used;
  writeSolutionHeading(out, heading, position, number);
  writeText(out, kColon);
  // The points, folded before one that would pass the line's width. The
  // column counts bytes, and all but the heading's are ASCII.
  int column = static_cast<int>(out.used - lineStart);
  for (int k = 0; k <= exercise.parts; ++k) {
    char point[kPointRoom];
    const DivisionPointTable &points = exercise.points;
    std::string_view text(
        point, putDivisionPoint(point, k, {points.x[k], points.y[k], points.z[k]}) - point);
    int width = static_cast<int>(text.size()) + (k > 0 ? 1 : 0);
    if (k > 0 && column + width > kLineWidth) {
      writeText(out, kLineEnd);
      writeText(out, kIndent);
      column = static_cast<int>(kIndent.size());
      width -= 1;
    } else if (k > 0) {
      writeText(out, kPointGap);
    }
    writeText(out, text);
    column += width;
  }
  writeText(out, kLineEnd);
  writeText(out, kIndent);
  writeDistances(out, exercise);
  writeText(out, kLineEnd);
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
