// SPDX-License-Identifier: MIT
// Sheets as one HTML page in UTF-8, made to print on A4 with any browser's
// defaults: nothing loaded from outside, no script. The page has no margin
// of its own (@page margin 0), so no browser finds room for its date, title,
// address or counter; the program lays out the pages itself instead. It
// knows the height of every block, fixed in millimetres by the style, and
// writes each page as a block of A4 with its head ("Blatt 5 von 490 ·
// Seite 1 von 2") and its foot (the Kennung that makes the sheet again),
// and a page break after it. Each task's box has a line to work on for the
// step, each division point and the distance; the tasks stand in two
// columns where the given points fit, and no block is split. The style is
// the same for every sheet, so that the web page can allow it by its hash.
#include "phrases.h"

#include <algorithm>

namespace {

constexpr std::string_view kBegin = R"(<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)";
// The heights below in mm are those that kTaskHeight and its kin count
// with: change them together.
constexpr std::string_view kHead = R"(</title>
<style>
@page { size: A4; margin: 0; }
* { box-sizing: border-box; }
html { color: #000; background: #fff; }
body { margin: 0; font: 10.5pt/1.35 "DejaVu Sans", "Liberation Sans", Arial, sans-serif; }
.seite {
  position: relative;
  width: 210mm;
  height: 296mm;
  padding: 12mm 16mm;
  overflow: hidden;
  break-after: page;
}
.kopf, .fuss {
  display: flex;
  justify-content: space-between;
  gap: 4mm;
  height: 6mm;
  line-height: 5mm;
  font-size: 9pt;
  white-space: nowrap;
}
.kopf { margin-bottom: 4mm; border-bottom: 0.75pt solid #000; }
.fuss {
  position: absolute;
  left: 16mm;
  right: 16mm;
  bottom: 12mm;
  height: 5mm;
  border-top: 0.5pt solid #999;
  font-size: 8.5pt;
}
.titel { height: 46mm; overflow: hidden; }
.titel.kurz { height: 18mm; }
h1 { font-size: 15pt; height: 9mm; line-height: 9mm; margin: 0; white-space: nowrap; }
h2 { font-size: 10.5pt; height: 5mm; line-height: 5mm; margin: 0; white-space: nowrap; }
p { margin: 0; }
.angaben { height: 5mm; line-height: 5mm; font-size: 9.5pt; white-space: nowrap; }
.namen { display: flex; gap: 5mm; height: 13mm; padding-top: 7mm; font-size: 9.5pt; line-height: 5mm; }
.namen span { border-bottom: 0.75pt solid #000; }
.namen span:nth-child(1) { flex: 5; }
.namen span:nth-child(2) { flex: 2; }
.namen span:nth-child(3) { flex: 3; }
.auftrag { margin-top: 4mm; line-height: 5mm; }
.spalten { display: flex; gap: 6mm; }
.spalte { width: 86mm; }
.eine .spalte { width: 100%; }
.aufgabe, .loesung { break-inside: avoid; }
.aufgabe { margin: 0 0 3mm; padding: 2mm 3mm; border: 0.75pt solid #666; border-radius: 2mm; }
.aufgabe p, .punkte { font-family: "DejaVu Sans Mono", "Liberation Mono", Consolas, monospace; }
.aufgabe p { height: 5mm; font-size: 9pt; line-height: 5mm; white-space: nowrap; }
.eng .aufgabe p { font-size: 8pt; }
.zeile { height: 6.5mm; border-bottom: 0.5pt dotted #999; }
.loesung { margin: 0 0 1.5mm; padding-bottom: 1.5mm; border-bottom: 0.5pt solid #999; }
.loesung h2, .loesung p { height: 4.5mm; line-height: 4.5mm; white-space: nowrap; }
.loesung .punkte { display: grid; grid-template-columns: repeat(5, 1fr); height: auto; font-size: 10pt; }
.loesung .punkte.breit { grid-template-columns: repeat(3, 1fr); }
.punkte span { height: 4.5mm; white-space: nowrap; }
.leer { display: flex; align-items: center; justify-content: center; color: #666; }
@media screen {
  html { background: #ccc; }
  .seite { margin: 6mm auto; background: #fff; box-shadow: 0 0 2mm #666; }
}
</style>
</head>
<body>
<main>
)";
constexpr std::string_view kEnd = "</main>\n</body>\n</html>\n";
constexpr std::string_view kSheetStart = "<section class=\"blatt\">\n";
constexpr std::string_view kKeyStart = "<section class=\"loesungen\">\n";
constexpr std::string_view kSectionEnd = "</section>\n";
constexpr std::string_view kPageStart = "<div class=\"seite\">\n<div class=\"kopf\"><span>";
constexpr std::string_view kHeadMiddle = "</span><span>";
constexpr std::string_view kHeadEnd = "</span></div>\n";
constexpr std::string_view kFootStart = "<div class=\"fuss\"><span>";
constexpr std::string_view kFootEnd = "</span></div>\n</div>\n";
constexpr std::string_view kBlankPage = "<div class=\"seite leer\">";
constexpr std::string_view kBlankText = "Diese Seite bleibt leer.";
constexpr std::string_view kBlankEnd = "</div>\n";
constexpr std::string_view kTitleStart = "<header class=\"titel\">\n<h1>";
constexpr std::string_view kShortTitleStart = "<header class=\"titel kurz\">\n<h1>";
constexpr std::string_view kFactsStart = "</h1>\n<p class=\"angaben\">";
constexpr std::string_view kFieldsStart = "</p>\n<p class=\"namen\">";
constexpr std::string_view kFieldBefore = "<span>";
constexpr std::string_view kFieldAfter = "</span>";
constexpr std::string_view kInstructionStart = "</p>\n<p class=\"auftrag\">";
constexpr std::string_view kTitleEnd = "</p>\n</header>\n";
constexpr std::string_view kTwoColumns = "<div class=\"spalten zwei\">\n<div class=\"spalte\">\n";
constexpr std::string_view kTwoNarrowColumns =
    "<div class=\"spalten zwei eng\">\n<div class=\"spalte\">\n";
constexpr std::string_view kOneColumn = "<div class=\"spalten eine\">\n<div class=\"spalte\">\n";
constexpr std::string_view kNextColumn = "</div>\n<div class=\"spalte\">\n";
constexpr std::string_view kColumnsEnd = "</div>\n</div>\n";
constexpr std::string_view kTaskStart = "<div class=\"aufgabe\">\n<h2>";
constexpr std::string_view kGivenStart = "</h2>\n<p>";
constexpr std::string_view kGivenEnd = "</p>\n";
constexpr std::string_view kWorkLine = "<div class=\"zeile\"></div>";
constexpr std::string_view kBlockEnd = "\n</div>\n";
constexpr std::string_view kSolutionStart = "<div class=\"loesung\">\n<h2>";
constexpr std::string_view kStepStart = "</h2>\n<p>";
constexpr std::string_view kPointsStart = "</p>\n<p class=\"punkte\">";
constexpr std::string_view kWidePointsStart = "</p>\n<p class=\"punkte breit\">";
constexpr std::string_view kPointStart = "<span>";
constexpr std::string_view kPointEnd = "</span> ";
constexpr std::string_view kDistancesStart = "</p>\n<p>";
constexpr std::string_view kParagraphEnd = "</p>";

// Heights in tenths of a millimetre, as the style sets them. A page is
// 296 mm (not 297, so that no rounding spills onto another), less 12 mm at
// the top and at the bottom, the head's 6 mm and the 4 mm below it, and
// the foot's 5 mm and 3 mm above it.
constexpr int32_t kPageRoom = 2960 - 120 - 120 - 100 - 80;
// The title on a sheet's first page (with the name line and the
// instruction), and on a key's.
constexpr int32_t kSheetTitle = 460;
constexpr int32_t kKeyTitle = 180;
// A task's box without its lines to work on: 2 mm and 2 mm padding, two
// borders of 0.75 pt, its heading and given line of 5 mm, 3 mm below; with
// 0.3 mm to spare.
constexpr int32_t kTaskHeight = 40 + 6 + 100 + 30 + 4;
// One line to work on.
constexpr int32_t kWorkLineHeight = 65;
// The most lines in a box: what fits on a sheet's first page.
constexpr int32_t kMostWorkLines = (kPageRoom - kSheetTitle - kTaskHeight) / kWorkLineHeight;
// A solution without its rows of points: its heading, the step and the
// distances of 4.5 mm each, 1.5 mm padding, a border of 0.5 pt, 1.5 mm
// below; with 0.3 mm to spare.
constexpr int32_t kSolutionHeight = 135 + 15 + 2 + 15 + 3;
constexpr int32_t kPointRowHeight = 45;
// Points a row, in the narrow and in the wide grid of the style.
constexpr int32_t kNarrowRow = 5;
constexpr int32_t kWideRow = 3;
// The widest given line that fits in a column: 86 mm less 6 mm padding and
// the borders, 79.5 mm, in a monospaced font (0.6 em a character): at 9 pt
// (1.905 mm) and in the narrow columns at 8 pt (1.693 mm).
constexpr int32_t kColumnCharacters = 41;
constexpr int32_t kNarrowColumnCharacters = 46;
// The widest division point in the narrow grid: a fifth of 178 mm at 10 pt
// (2.12 mm a character).
constexpr int32_t kNarrowPointCharacters = 16;

// Takes a whole number; returns how many characters "%d" writes for it.
int32_t widthOf(int64_t value) {
  int32_t width = value < 0 ? 2 : 1;
  for (value = value < 0 ? -value : value; value >= 10; value /= 10)
    ++width;
  return width;
}

// How the pages of the document go: the sheet or key being written, its
// page and column, and the room used there.
struct Flow {
  bool key;
  int64_t sheet;
  int32_t columns; // 1 or 2
  bool narrow;     // two columns in the smaller type
  int64_t page;    // from 1
  int64_t pages;   // of this sheet or key; 0 when not known
  int32_t column;  // from 0
  int32_t used;    // in the column, in tenths of a millimetre
  int32_t room;    // of a column on this page
};

// What begins where a block is placed.
enum class Placed { kHere, kNextColumn, kNextPage };

// The flow of the sheet or key being written, and the pages of the whole
// document so far (each sheet and key begins with a page of its own).
Flow flow;
int64_t documentPages = 0;

// Takes the heading; returns the widest given line of its bounds, "A(x |
// y | z), B(x | y | z), n = n", in characters.
int32_t widestGiven(const Heading &heading) {
  int32_t coordinate = std::max(widthOf(heading.bounds.lower), widthOf(heading.bounds.upper));
  return 26 + 6 * coordinate + widthOf(heading.bounds.upper);
}

// Takes the heading; returns whether the key's points need the wide grid.
bool widePoints(const Heading &heading) {
  int32_t coordinate = std::max(widthOf(heading.bounds.lower), widthOf(heading.bounds.upper));
  // "Pk(x|y|z)"
  return 5 + widthOf(heading.bounds.upper) + 3 * coordinate > kNarrowPointCharacters;
}

// Takes n; returns the lines to work on for a task: one for the step, one
// for each division point between A and B, one for the distance.
int32_t workLines(int32_t parts) {
  return std::min(parts + 1, kMostWorkLines);
}

// Takes the heading, n and whether the block is a solution; returns its
// height.
int32_t blockHeight(const Heading &heading, int32_t parts, bool key) {
  if (key) {
    int32_t perRow = widePoints(heading) ? kWideRow : kNarrowRow;
    return kSolutionHeight + (parts + 1 + perRow - 1) / perRow * kPointRowHeight;
  }
  if (heading.all)
    return kTaskHeight;
  return kTaskHeight + workLines(parts) * kWorkLineHeight;
}

// Takes the heading, whether a key begins, the sheet and its pages;
// returns the flow at the top of its first page, below the title.
Flow firstPage(const Heading &heading, bool key, int64_t sheet, int64_t pages) {
  return {.key = key,
          .sheet = sheet,
          .columns = !key && widestGiven(heading) <= kNarrowColumnCharacters ? 2 : 1,
          .narrow = widestGiven(heading) > kColumnCharacters,
          .page = 1,
          .pages = pages,
          .column = 0,
          .used = 0,
          .room = kPageRoom - (key ? kKeyTitle : kSheetTitle)};
}

// Takes a flow and a block's height; places the block: where it fits, in
// the next column, or at the top of the next page.
Placed place(Flow &at, int32_t height) {
  if (at.used == 0 || at.used + height <= at.room) {
    at.used += height;
    return Placed::kHere;
  }
  at.used = height;
  if (at.column + 1 < at.columns) {
    ++at.column;
    return Placed::kNextColumn;
  }
  at.column = 0;
  ++at.page;
  at.room = kPageRoom;
  return Placed::kNextPage;
}

// Takes the heading and whether the key is laid out; returns how many
// pages the sheet or key being begun takes, placing its blocks as the
// writing will.
int64_t countPages(const Heading &heading, bool key) {
  Flow dry = firstPage(heading, key, 0, 0);
  for (int64_t i = 0; i < heading.count; ++i)
    place(dry, blockHeight(heading, heading.exercises[i].candidate.parts, key));
  return dry.page;
}

// Takes an output and the heading; begins a page of the flow: its head.
void openPage(Output &out, const Heading &heading) {
  writeText(out, kPageStart);
  writeSheetLabel(out, heading, flow.sheet, flow.key);
  writeText(out, kHeadMiddle);
  writePageNumber(out, flow.page, flow.pages);
  writeText(out, kHeadEnd);
  ++documentPages;
}

// Takes an output; begins the columns of a page: two where the widest
// given line fits in a column, in smaller type where it needs it.
void openColumns(Output &out) {
  writeText(out, flow.columns == 1 ? kOneColumn : flow.narrow ? kTwoNarrowColumns : kTwoColumns);
}

// Takes an output and the heading; ends the columns and the page of the
// flow, with its foot.
void closePage(Output &out, const Heading &heading) {
  writeText(out, kColumnsEnd);
  writeText(out, kFootStart);
  writeIdentifier(out, heading, flow.sheet);
  writeText(out, kHeadMiddle);
  writeTitle(out);
  writeText(out, kFootEnd);
}

// Takes an output, the heading and a block's height; places it in the
// flow, and ends and begins columns and pages as that needs.
void placeBlock(Output &out, const Heading &heading, int32_t height) {
  switch (place(flow, height)) {
  case Placed::kHere:
    return;
  case Placed::kNextColumn:
    writeText(out, kNextColumn);
    return;
  case Placed::kNextPage:
    closePage(out, heading);
    openPage(out, heading);
    openColumns(out);
    return;
  }
}

// Takes an output and the heading; for double-sided printing, adds a
// blank page where the next would be the back of one already written.
void startOnOddPage(Output &out, const Heading &heading) {
  if (!heading.duplex || documentPages % 2 == 0)
    return;
  writeText(out, kBlankPage);
  writeText(out, kBlankText);
  writeText(out, kBlankEnd);
  ++documentPages;
}

void begin(Output &out, const Heading &heading) {
  documentPages = 0;
  writeText(out, kBegin);
  writeDocumentTitle(out, heading);
  writeText(out, kHead);
}

void beginSheet(Output &out, const Heading &heading, int64_t sheet) {
  startOnOddPage(out, heading);
  flow = firstPage(heading, false, sheet, heading.all ? 0 : countPages(heading, false));
  writeText(out, kSheetStart);
  openPage(out, heading);
  writeText(out, kTitleStart);
  writeTitle(out);
  writeText(out, kFactsStart);
  writeSheetFacts(out, heading, sheet);
  if (!heading.all) {
    writeText(out, kFieldsStart);
    writeNameFields(out, kFieldBefore, kFieldAfter, {});
  }
  writeText(out, kInstructionStart);
  writeInstruction(out);
  writeText(out, kTitleEnd);
  openColumns(out);
}

void task(Output &out, const Heading &heading, int64_t position, int64_t number,
          const Exercise &exercise) {
  placeBlock(out, heading, blockHeight(heading, exercise.parts, false));
  writeText(out, kTaskStart);
  writeTaskHeading(out, heading, position, number);
  writeText(out, kGivenStart);
  writeGiven(out, exercise);
  writeText(out, kGivenEnd);
  for (int32_t line = heading.all ? 0 : workLines(exercise.parts); line > 0; --line)
    writeText(out, kWorkLine);
  writeText(out, kBlockEnd);
}

void endSection(Output &out, const Heading &heading) {
  closePage(out, heading);
  writeText(out, kSectionEnd);
}

void beginKey(Output &out, const Heading &heading, int64_t sheet) {
  startOnOddPage(out, heading);
  flow = firstPage(heading, true, sheet, heading.all ? 0 : countPages(heading, true));
  writeText(out, kKeyStart);
  openPage(out, heading);
  writeText(out, kShortTitleStart);
  writeKeyHeading(out, heading, sheet);
  writeText(out, kFactsStart);
  writeSheetFacts(out, heading, sheet);
  writeText(out, kTitleEnd);
  openColumns(out);
}

void solution(Output &out, const Heading &heading, int64_t position, int64_t number,
              const Exercise &exercise) {
  placeBlock(out, heading, blockHeight(heading, exercise.parts, true));
  writeText(out, kSolutionStart);
  writeSolutionHeading(out, heading, position, number);
  writeText(out, kStepStart);
  writeStep(out, exercise);
  writeText(out, widePoints(heading) ? kWidePointsStart : kPointsStart);
  for (int k = 0; k <= exercise.parts; ++k) {
    writeText(out, kPointStart);
    writeDivisionPoint(out, k, exercise);
    writeText(out, kPointEnd);
  }
  writeText(out, kDistancesStart);
  writeDistances(out, exercise);
  writeText(out, kParagraphEnd);
  writeText(out, kBlockEnd);
}

void end(Output &out, const Heading &) {
  writeText(out, kEnd);
}

} // namespace

const Layout kHtmlLayout = {
    .begin = begin,
    .beginSheet = beginSheet,
    .task = task,
    .endSheet = endSection,
    .beginKey = beginKey,
    .solution = solution,
    .endKey = endSection,
    .end = end,
};
