// SPDX-License-Identifier: MIT
// Sheets as one HTML page in UTF-8, made to print on A4 with any browser's
// defaults: nothing loaded from outside, no script. The page has no margin
// of its own (@page margin 0), so no browser finds room for its date, title,
// address or counter; the program lays out the pages itself instead. It
// knows the height of every block, fixed in millimetres by the style, and
// the width of every text, estimated from above (text_width.h), and writes
// each page as a block of A4 with its head ("Gruppe A · Seite 1 von 2") and
// its foot (the Kennung that makes the sheet again), and a page break
// after it. Each task's box has lines to work on, and the tasks spread
// over the pages by the rule of page_plan.h; they stand in two columns
// where every task's given points fit into one, else in one.
// The teacher's texts wrap onto as many lines as they need, each counted
// before it is written. No block is split. The style is the same for every
// sheet, so that the web page can allow it by its hash: the layout varies
// by classes alone.
#include "escaped.h"
#include "page_plan.h"
#include "phrases.h"
#include "text_width.h"

#include <algorithm>

namespace {

constexpr std::string_view kBegin = R"(<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)";
// Where the document's exercises come from, for whoever reads the file
// (the web page's card among them), and not on its pages.
constexpr std::string_view kFactsMeta = R"(</title>
<meta name="description" content=")";
// The heights and widths below in mm are those that the layout counts
// with (the constants after them, and those of page_plan.h): change them
// together.
constexpr std::string_view kHead = R"(">
<style>
@page { size: A4; margin: 0; }
* { box-sizing: border-box; }
html { color: #000; background: #fff; }
body { margin: 0; font: 10.5pt/1.35 "DejaVu Sans", "Liberation Sans", Arial, sans-serif; }
.seite {
  position: relative;
  width: 210mm;
  height: 296mm;
  padding: 12mm 15mm;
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
  left: 15mm;
  right: 15mm;
  bottom: 12mm;
  height: 5mm;
  border-top: 0.5pt solid #999;
  font-size: 8.5pt;
}
.titel { margin-bottom: 4mm; }
h1, h2, p { margin: 0; }
h1, .zeilen { overflow-wrap: anywhere; }
h1 { font-size: 14pt; line-height: 7mm; }
.zeilen { line-height: 5mm; }
.untertitel { font-size: 10.5pt; font-weight: bold; }
.kopfzeile { font-size: 10.5pt; }
.angaben, .datum { font-size: 9.5pt; }
.namen { display: flex; gap: 5mm; height: 11mm; padding-top: 6mm; font-size: 9.5pt; line-height: 5mm; }
.namen span { border-bottom: 0.75pt solid #000; white-space: nowrap; }
.namen span:nth-child(1) { flex: 5; }
.namen span:nth-child(2) { flex: 2; }
.namen span:nth-child(3) { flex: 3; }
.datum { margin-top: 1mm; }
.auftrag { display: flex; gap: 4mm; height: 13mm; padding-top: 3mm; line-height: 5mm; }
.auftrag p { flex: 1; }
.auftrag .summe {
  flex: none;
  width: 45mm;
  height: 10mm;
  padding: 2mm;
  border: 0.75pt solid #000;
  font-size: 10pt;
  line-height: 5.5mm;
  white-space: nowrap;
}
.spalten { display: flex; gap: 6mm; }
.spalte { width: 87mm; }
.eine .spalte { width: 100%; }
.aufgabe, .loesung, .kurz { break-inside: avoid; }
.aufgabe { margin: 0 0 3mm; padding: 2mm 3mm; border: 0.75pt solid #666; border-radius: 2mm; }
.aufgabe h2 {
  display: flex;
  justify-content: space-between;
  gap: 2mm;
  height: 5mm;
  font-size: 10pt;
  line-height: 5mm;
  white-space: nowrap;
}
.aufgabe .wert { font-size: 9pt; font-weight: normal; }
.gegeben { height: 6mm; font-size: 10.5pt; line-height: 6mm; white-space: nowrap; }
.zeile { height: 6.5mm; border-bottom: 0.5pt dotted #999; }
.punkte, .teilpunkte { font-family: "DejaVu Sans Mono", "Liberation Mono", Consolas, monospace; }
.loesung { margin: 0 0 1.5mm; padding-bottom: 1.5mm; border-bottom: 0.5pt solid #999; }
.loesung h2, .loesung p { height: 4.5mm; font-size: 10.5pt; line-height: 4.5mm; white-space: nowrap; }
.loesung .punkte { display: grid; grid-template-columns: repeat(5, 1fr); height: auto; font-size: 10pt; }
.loesung .punkte.breit { grid-template-columns: repeat(3, 1fr); }
.punkte span { height: 4.5mm; white-space: nowrap; }
.kurz { margin: 0 0 4mm; }
.kurz-titel {
  display: flex;
  justify-content: space-between;
  gap: 4mm;
  height: 6mm;
  font-weight: bold;
  line-height: 6mm;
  white-space: nowrap;
}
.kurz-titel span + span { font-size: 9pt; font-weight: normal; }
.kurz-zeile {
  display: grid;
  grid-template-columns: 18mm 16mm 1fr 18mm;
  box-sizing: content-box;
  border-bottom: 0.5pt solid #999;
  font-size: 9pt;
  line-height: 4.5mm;
}
.ohne-punkte .kurz-zeile { grid-template-columns: 18mm 1fr 18mm; }
.kurz-zeile span { padding: 0 1mm; }
.kurz-kopf { font-weight: bold; white-space: nowrap; }
.zahl { text-align: right; }
.teilpunkte { overflow-wrap: anywhere; }
.leer { display: flex; align-items: center; justify-content: center; color: #666; }
@media screen {
  html { background: #ccc; zoom: var(--vorschau, 1); }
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
constexpr std::string_view kSpanMiddle = "</span><span>";
constexpr std::string_view kHeadEnd = "</span></div>\n";
constexpr std::string_view kFootStart = "<div class=\"fuss\"><span>";
constexpr std::string_view kFootEnd = "</span></div>\n</div>\n";
constexpr std::string_view kBlankPage = "<div class=\"seite leer\">";
constexpr std::string_view kBlankText = "Diese Seite bleibt leer.";
constexpr std::string_view kBlankEnd = "</div>\n";
constexpr std::string_view kHeaderStart = "<header class=\"titel\">\n";
constexpr std::string_view kHeaderEnd = "</header>\n";
// The texts of a head: each takes the lines it needs, which the layout
// counts from above.
constexpr std::string_view kTitleStart = "<h1>";
constexpr std::string_view kTitleEnd = "</h1>\n";
constexpr std::string_view kSubtitleStart = "<p class=\"zeilen untertitel\">";
constexpr std::string_view kHeadLineStart = "<p class=\"zeilen kopfzeile\">";
constexpr std::string_view kFactsStart = "<p class=\"zeilen angaben\">";
constexpr std::string_view kDateStart = "<p class=\"zeilen datum\">";
constexpr std::string_view kParagraphEnd = "</p>\n";
constexpr std::string_view kFieldsStart = "<p class=\"namen\"><span>";
constexpr std::string_view kFieldGap = " ";
constexpr std::string_view kFieldsEnd = "</span></p>\n";
constexpr std::string_view kInstructionStart = "<div class=\"auftrag\"><p>";
constexpr std::string_view kTotalStart = "</p><p class=\"summe\">";
constexpr std::string_view kInstructionEnd = "</p></div>\n";
constexpr std::string_view kTwoColumns = "<div class=\"spalten zwei\">\n<div class=\"spalte\">\n";
constexpr std::string_view kOneColumn = "<div class=\"spalten eine\">\n<div class=\"spalte\">\n";
constexpr std::string_view kNextColumn = "</div>\n<div class=\"spalte\">\n";
constexpr std::string_view kColumnsEnd = "</div>\n</div>\n";
constexpr std::string_view kTaskStart = "<div class=\"aufgabe\">\n<h2><span>";
constexpr std::string_view kTaskPoints = "</span><span class=\"wert\">";
constexpr std::string_view kGivenStart = "</span></h2>\n<p class=\"gegeben\">";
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
constexpr std::string_view kLastParagraphEnd = "</p>";
constexpr std::string_view kShortKeyStart = "<div class=\"kurz\">\n<p class=\"kurz-titel\"><span>";
constexpr std::string_view kShortKeyWithoutPoints =
    "<div class=\"kurz ohne-punkte\">\n<p class=\"kurz-titel\"><span>";
constexpr std::string_view kShortKeyHeadStart = "</span></p>\n<p class=\"kurz-zeile kurz-kopf\">";
constexpr std::string_view kCellStart = "<span>";
constexpr std::string_view kNumberCellStart = "<span class=\"zahl\">";
constexpr std::string_view kPointsCellStart = "<span class=\"teilpunkte\">";
constexpr std::string_view kCellEnd = "</span>";
constexpr std::string_view kRowStart = "<p class=\"kurz-zeile\">";
constexpr std::string_view kRowEnd = "</p>\n";
constexpr std::string_view kShortKeyEnd = "</div>\n";
constexpr std::string_view kPointGap = " ";

// Heights and widths in tenths of a millimetre, as the style sets them. A
// page is 296 mm (not 297, so that no rounding spills onto another), less
// 12 mm at the top and at the bottom, the head's 6 mm and the 4 mm below
// it, and the foot's 5 mm and 3 mm above it; 180 mm wide between its
// margins.
constexpr int32_t kPageRoom = 2960 - 120 - 120 - 100 - 80;
constexpr int32_t kPageWidth = 1800;
// A column of two and its box's text: 87 mm, less 6 mm padding and the
// borders of 0.75 pt. (In one column, 173.4 mm, the given points of any
// bounds fit: "A(-1000 | ...), n = 100" is 29.5 em, 109 mm at 10.5 pt.)
constexpr int32_t kColumnText = 870 - 60 - 6;
// The head of a first page: the title's lines of 7 mm, the other texts'
// of 5 mm, the name line of 11 mm, the instruction's row of 13 mm, 4 mm
// below; the date on a line of its own 1 mm below the names.
constexpr int32_t kTitleLine = 70;
constexpr int32_t kTextLine = 50;
constexpr int32_t kNameLine = 110;
constexpr int32_t kDateGap = 10;
constexpr int32_t kInstructionRow = 130;
constexpr int32_t kHeadGap = 40;
// The date's field in the name line: 3 of 10 parts of 180 mm less two
// gaps of 5 mm.
constexpr int32_t kDateField = (kPageWidth - 100) * 3 / 10;
// The font sizes, in tenths of a point.
constexpr int32_t kTitleSize = 140;
constexpr int32_t kTextSize = 105;
constexpr int32_t kFactsSize = 95;
constexpr int32_t kGivenSize = 105;
constexpr int32_t kTaskHeadingSize = 100;
// A solution without its rows of points: its heading, the step and the
// distances of 4.5 mm each, 1.5 mm padding, a border of 0.5 pt, 1.5 mm
// below; with 0.3 mm to spare.
constexpr int32_t kSolutionHeight = 135 + 15 + 2 + 15 + 3;
constexpr int32_t kPointRowHeight = 45;
// Points a row, in the narrow and in the wide grid of the style.
constexpr int32_t kNarrowRow = 5;
constexpr int32_t kWideRow = 3;
// The widest division point in the narrow grid: a fifth of 180 mm at 10 pt
// (2.12 mm a character, in the monospaced font).
constexpr int32_t kNarrowPointCharacters = 16;
// The compact key: a block's title of 6 mm, its rows of 4.5 mm a line and
// a border of 0.5 pt, 4 mm below; the points' column, 180 mm less 18, 16
// (the points, when shown) and 18 mm and 2 mm padding, in characters of
// the monospaced font at 9 pt (0.602 em, 1.911 mm, with 2 % to spare).
constexpr int32_t kShortTitle = 60;
constexpr int32_t kShortRowLine = 45;
constexpr int32_t kShortRowBorder = 2;
constexpr int32_t kShortGap = 40;
constexpr int32_t kShortPointsWidth = kPageWidth - 180 - 180 - 20;
constexpr int32_t kPointsColumnWidth = 160;
constexpr int32_t kMonoCharacter9pt = 195; // hundredths of a millimetre

// Takes a whole number; returns how many characters "%d" writes for it.
int32_t widthOf(int64_t value) {
  int32_t width = value < 0 ? 2 : 1;
  for (value = value < 0 ? -value : value; value >= 10; value /= 10)
    ++width;
  return width;
}

// A scratch output, where a text is written to be measured; it never goes
// out.
Output measured{-1, 0, {}};
Exercise scratchExercise;

// Takes the text written into the scratch output.
std::string_view measuredText() {
  return {measured.buffer, measured.used};
}

// How the pages of the document go: the sheet or key being written, its
// page and column, and the room used there.
struct Flow {
  bool key;
  int64_t sheet;
  int32_t columns; // 1 or 2
  int64_t page;    // from 1
  int64_t pages;   // of this sheet or key; 0 when not known
  int32_t column;  // from 0
  int32_t used;    // in the column, in tenths of a millimetre
  int32_t room;    // of a column on this page
  int64_t block;   // blocks placed so far, on this sheet or key
  bool planned;    // its pages follow the plan (a sheet), else are filled
};

// What begins where a block is placed.
enum class Placed { kHere, kNextColumn, kNextPage };

// The flow of the sheet or key being written, the plan of a sheet, and
// the pages of the whole document so far (each sheet and key begins with
// a page of its own).
Flow flow;
PagePlan plan;
int64_t documentPages = 0;

// The lines of each text of a head, as laid out.
struct Head {
  int32_t title;
  int32_t subtitle; // on a key: the teacher's title below its heading
  int32_t headLine; // 0 without one
  int32_t facts;    // 0 where the head has none
  int32_t date;     // on a line of its own, else 0
  int32_t height;   // of the whole head
};
Head head;

// Takes the heading, a sheet and what the head is of; lays out its texts
// and returns them.
Head headOf(const Heading &heading, int64_t sheet, bool key) {
  const HeadTexts &texts = heading.texts;
  Head laid{};
  const bool sheetHead = !key && !heading.all;
  measured.used = 0;
  if (key)
    writeSheetLabel(measured, heading, sheet, true);
  std::string_view first = key ? measuredText() : texts.title;
  laid.title = wrappedLines(first, true, kTitleSize, kPageWidth);
  laid.subtitle = key ? wrappedLines(texts.title, true, kTextSize, kPageWidth) : 0;
  laid.headLine =
      texts.headLine.empty() ? 0 : wrappedLines(texts.headLine, false, kTextSize, kPageWidth);
  if (!sheetHead) {
    measured.used = 0;
    writeSheetFacts(measured, heading, sheet);
    laid.facts = wrappedLines(measuredText(), false, kFactsSize, kPageWidth);
  }
  if (!texts.date.empty()) {
    measured.used = 0;
    writeFieldLabel(measured, NameField::kDate);
    writeText(measured, kFieldGap);
    writeText(measured, texts.date);
    // On a sheet, the date goes into its field where it fits.
    bool fits = sheetHead && wrappedLines(measuredText(), false, kFactsSize, kDateField) == 1;
    laid.date = fits ? 0 : wrappedLines(measuredText(), false, kFactsSize, kPageWidth);
  }
  laid.height = laid.title * kTitleLine +
                (laid.subtitle + laid.headLine + laid.facts + laid.date) * kTextLine +
                (laid.date > 0 ? kDateGap : 0) + kHeadGap;
  if (sheetHead)
    laid.height += kNameLine;
  if (!key)
    laid.height += kInstructionRow;
  return laid;
}

// Takes the heading; returns the widest given line of its bounds, "A(x |
// y | z), B(x | y | z), n = n", with the widest coordinate and n (at most
// half the span: n divides three differences of six different numbers and
// their distance), in thousandths of an em.
int64_t widestGiven(const Heading &heading) {
  const SearchBounds &bounds = heading.bounds;
  const double coordinate =
      widthOf(bounds.lower) >= widthOf(bounds.upper) ? bounds.lower : bounds.upper;
  scratchExercise.a = scratchExercise.b = {coordinate, coordinate, coordinate};
  scratchExercise.parts = static_cast<int32_t>(
      std::min<int64_t>(kMaxPerSheet, (int64_t{bounds.upper} - bounds.lower) / 2));
  measured.used = 0;
  writeGiven(measured, scratchExercise);
  return textWidth(measuredText(), false);
}

// Takes an exercise; returns whether its given points fit into a column.
bool fitsAColumn(const Exercise &exercise) {
  measured.used = 0;
  writeGiven(measured, exercise);
  return widthInMillimetres(textWidth(measuredText(), false), kGivenSize) <= kColumnText;
}

// Takes the heading; returns whether its tasks stand in two columns: a
// sheet's where every task's given points fit into one; the whole list's,
// which goes out as the search finds it, where the widest given points of
// the bounds fit, and its heading, "Nr. 817 von 4.896", too.
bool inTwoColumns(const Heading &heading) {
  if (!heading.all) {
    for (int64_t i = 0; i < heading.count; ++i) {
      evaluateCandidate(heading.exercises[i].candidate, scratchExercise);
      if (!fitsAColumn(scratchExercise))
        return false;
    }
    return true;
  }
  if (widthInMillimetres(widestGiven(heading), kGivenSize) > kColumnText)
    return false;
  measured.used = 0;
  writeListNumber(measured, heading, heading.listing.whole);
  return widthInMillimetres(textWidth(measuredText(), true), kTaskHeadingSize) <= kColumnText;
}

// Takes the heading; returns whether the key's points need the wide grid.
bool widePoints(const Heading &heading) {
  int32_t coordinate = std::max(widthOf(heading.bounds.lower), widthOf(heading.bounds.upper));
  // "Pk(x|y|z)"
  return 5 + widthOf(heading.bounds.upper) + 3 * coordinate > kNarrowPointCharacters;
}

// Takes the heading and an exercise; returns how many lines its points
// P1 to Pn-1 take in the compact key's column, wrapped between two.
int32_t shortKeyLines(const Heading &heading, const Exercise &exercise) {
  const int32_t width = kShortPointsWidth + (heading.points ? 0 : kPointsColumnWidth);
  const int32_t characters = width * 10 / kMonoCharacter9pt;
  int32_t lines = 1, used = 0;
  for (int k = 1; k < exercise.parts; ++k) {
    measured.used = 0;
    writeDivisionPoint(measured, k, exercise);
    auto size = static_cast<int32_t>(measured.used);
    if (used > 0 && used + 1 + size > characters) {
      ++lines;
      used = 0;
    }
    used += (used > 0 ? 1 : 0) + size;
  }
  return lines;
}

// Takes the heading and n; returns the height of a solution.
int32_t solutionHeight(const Heading &heading, int32_t parts) {
  int32_t perRow = widePoints(heading) ? kWideRow : kNarrowRow;
  return kSolutionHeight + (parts + 1 + perRow - 1) / perRow * kPointRowHeight;
}

// Takes the heading and the lines of a compact key's rows; returns the
// height of its block.
int32_t shortKeyHeight(const int32_t *lines, int64_t count) {
  int32_t height = kShortTitle + kShortRowLine + kShortRowBorder + kShortGap;
  for (int64_t i = 0; i < count; ++i)
    height += lines[i] * kShortRowLine + kShortRowBorder;
  return height;
}

// Takes whether a key begins, the sheet, its pages and its columns;
// returns the flow at the top of its first page, below its head.
Flow firstPage(bool key, int64_t sheet, int64_t pages, int32_t columns) {
  return {.key = key,
          .sheet = sheet,
          .columns = columns,
          .page = 1,
          .pages = pages,
          .column = 0,
          .used = 0,
          .room = kPageRoom - head.height,
          .block = 0,
          .planned = false};
}

// Takes a flow and a block's height; places the block: where it fits, in
// the next column, or at the top of the next page. A planned flow begins
// a page where the plan says.
Placed place(Flow &at, int32_t height) {
  const bool pageEnds =
      at.planned ? at.page < plan.pages && at.block == plan.starts[at.page]
                 : at.used > 0 && at.used + height > at.room && at.column + 1 == at.columns;
  ++at.block;
  if (!pageEnds && (at.used == 0 || at.used + height <= at.room)) {
    at.used += height;
    return Placed::kHere;
  }
  at.used = height;
  if (!pageEnds) {
    ++at.column;
    return Placed::kNextColumn;
  }
  at.column = 0;
  ++at.page;
  at.room = kPageRoom;
  return Placed::kNextPage;
}

// Takes the heading; returns how many pages the key being begun takes,
// placing its solutions as the writing will.
int64_t keyPages(const Heading &heading) {
  Flow dry = firstPage(true, 0, 0, 1);
  for (int64_t i = 0; i < heading.count; ++i)
    place(dry, solutionHeight(heading, heading.exercises[i].candidate.parts));
  return dry.page;
}

// Takes an output and the heading; begins a page of the flow: its head.
void openPage(Output &out, const Heading &heading) {
  writeText(out, kPageStart);
  if (flow.key && heading.shortKey)
    writeShortKeysLabel(out);
  else
    writeSheetLabel(out, heading, flow.sheet, flow.key);
  writeText(out, kSpanMiddle);
  writePageNumber(out, flow.page, flow.pages);
  writeText(out, kHeadEnd);
  ++documentPages;
}

// Takes an output; begins the columns of a page.
void openColumns(Output &out) {
  writeText(out, flow.columns == 1 ? kOneColumn : kTwoColumns);
}

// Takes an output and the heading; ends the page of the flow, with its
// foot: the Kennung of its sheet (each compact key has its own beside its
// title).
void closePage(Output &out, const Heading &heading) {
  writeText(out, kFootStart);
  if (!flow.key || !heading.shortKey)
    writeIdentifier(out, heading, flow.sheet);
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
    writeText(out, kColumnsEnd);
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

// Takes an output and a text of the teacher's; writes it, escaped.
void writeData(Output &out, std::string_view text) {
  writeEscaped(out, text);
}

// Takes an output and the heading; writes the head line, if any.
void writeHeadLine(Output &out, const Heading &heading) {
  if (head.headLine > 0) {
    writeText(out, kHeadLineStart);
    writeData(out, heading.texts.headLine);
    writeText(out, kParagraphEnd);
  }
}

// Takes an output and the heading; writes the date on a line of its own,
// where it goes there.
void writeDateLine(Output &out, const Heading &heading) {
  if (head.date == 0)
    return;
  writeText(out, kDateStart);
  writeFieldLabel(out, NameField::kDate);
  writeText(out, kFieldGap);
  writeData(out, heading.texts.date);
  writeText(out, kParagraphEnd);
}

// Takes an output and the heading; writes the fields to fill in, with the
// date in its own where it fits (where it does not, it has a line of its
// own below them).
void writeFields(Output &out, const Heading &heading) {
  writeText(out, kFieldsStart);
  writeFieldLabel(out, NameField::kName);
  writeText(out, kSpanMiddle);
  writeFieldLabel(out, NameField::kClass);
  if (head.date == 0) {
    writeText(out, kSpanMiddle);
    writeFieldLabel(out, NameField::kDate);
    if (!heading.texts.date.empty()) {
      writeText(out, kFieldGap);
      writeData(out, heading.texts.date);
    }
  }
  writeText(out, kFieldsEnd);
}

void begin(Output &out, const Heading &heading) {
  documentPages = 0;
  writeText(out, kBegin);
  writeDocumentTitle(out, heading);
  writeText(out, kFactsMeta);
  writeDocumentFacts(out, heading);
  writeText(out, kHead);
}

void beginSheet(Output &out, const Heading &heading, int64_t sheet) {
  startOnOddPage(out, heading);
  head = headOf(heading, sheet, false);
  flow = firstPage(false, sheet, 0, inTwoColumns(heading) ? 2 : 1);
  if (heading.all) {
    flow.pages = 0;
  } else {
    int32_t parts[kMaxPerSheet];
    for (int64_t i = 0; i < heading.count; ++i)
      parts[i] = heading.exercises[i].candidate.parts;
    planPages(parts, static_cast<int32_t>(heading.count),
              {.firstRoom = flow.room, .room = kPageRoom, .columns = flow.columns}, plan);
    flow.pages = plan.pages;
    flow.planned = true;
  }
  writeText(out, kSheetStart);
  openPage(out, heading);
  writeText(out, kHeaderStart);
  writeText(out, kTitleStart);
  writeData(out, heading.texts.title);
  writeText(out, kTitleEnd);
  writeHeadLine(out, heading);
  if (heading.all) {
    writeText(out, kFactsStart);
    writeSheetFacts(out, heading, sheet);
    writeText(out, kParagraphEnd);
  } else {
    writeFields(out, heading);
  }
  writeDateLine(out, heading);
  writeText(out, kInstructionStart);
  writeInstruction(out);
  if (heading.points && !heading.all) {
    writeText(out, kTotalStart);
    writeTotalPoints(out, sheetPoints(heading));
  }
  writeText(out, kInstructionEnd);
  writeText(out, kHeaderEnd);
  openColumns(out);
}

void task(Output &out, const Heading &heading, int64_t position, int64_t number,
          const Exercise &exercise) {
  const int32_t lines = heading.all ? 0 : plan.lines[position - 1];
  placeBlock(out, heading, taskBoxHeight(lines));
  writeText(out, kTaskStart);
  writeTaskHeading(out, heading, position, number);
  if (heading.points && !heading.all) {
    writeText(out, kTaskPoints);
    writePoints(out, pointsOf(exercise.parts));
  }
  writeText(out, kGivenStart);
  writeGiven(out, exercise);
  writeText(out, kGivenEnd);
  for (int32_t line = 0; line < lines; ++line)
    writeText(out, kWorkLine);
  writeText(out, kBlockEnd);
}

void endSection(Output &out, const Heading &heading, int64_t) {
  writeText(out, kColumnsEnd);
  closePage(out, heading);
  writeText(out, kSectionEnd);
}

// The compact keys: the lines of each row of the one being written, and
// whether a page of them is open.
int32_t shortLines[kMaxPerSheet];
bool shortPageOpen = false;

// Takes an output and the heading; ends the compact keys' page and begins
// the next.
void nextShortKeyPage(Output &out, const Heading &heading) {
  writeText(out, kColumnsEnd);
  closePage(out, heading);
  ++flow.page;
  flow.used = 0;
  openPage(out, heading);
  openColumns(out);
}

// Takes an output, the heading and a sheet; begins the block of its
// compact key: its title and Kennung, and the heads of its columns.
void writeShortKeyTitle(Output &out, const Heading &heading, int64_t sheet) {
  flow.used += kShortTitle + kShortRowLine + kShortRowBorder + kShortGap;
  writeText(out, heading.points ? kShortKeyStart : kShortKeyWithoutPoints);
  writeShortKeyHeading(out, heading, sheet);
  writeText(out, kSpanMiddle);
  writeIdentifier(out, heading, sheet);
  writeText(out, kShortKeyHeadStart);
  for (int column = 0; column < kShortKeyColumns; ++column) {
    if (column == 1 && !heading.points)
      continue;
    writeText(out, kCellStart);
    writeShortKeyColumn(out, column);
    writeText(out, kCellEnd);
  }
  writeText(out, kRowEnd);
}

// Takes an output, the heading and a sheet; begins its compact key: on
// the page of the one before where it fits, else on a new page; one taller
// than a page begins where its title, its columns' heads and its first row
// fit, and goes on, with its title again, on the pages after.
void beginShortKey(Output &out, const Heading &heading, int64_t sheet) {
  for (int64_t i = 0; i < heading.count; ++i) {
    evaluateCandidate(heading.exercises[i].candidate, scratchExercise);
    shortLines[i] = shortKeyLines(heading, scratchExercise);
  }
  const int32_t whole = shortKeyHeight(shortLines, heading.count);
  const int32_t start = shortKeyHeight(shortLines, 1);
  if (!shortPageOpen) {
    startOnOddPage(out, heading);
    head = {};
    flow = firstPage(true, sheet, 0, 1);
    writeText(out, kKeyStart);
    openPage(out, heading);
    openColumns(out);
    shortPageOpen = true;
  } else if (flow.used + (whole <= kPageRoom ? whole : start) > flow.room) {
    nextShortKeyPage(out, heading);
  }
  flow.sheet = sheet;
  writeShortKeyTitle(out, heading, sheet);
}

// Takes an output, the heading, the place and the exercise; writes its
// row of the compact key, on a new page with the block's title again
// where it does not fit.
void shortKeyRow(Output &out, const Heading &heading, int64_t position, const Exercise &exercise) {
  const int32_t height = shortLines[position - 1] * kShortRowLine + kShortRowBorder;
  if (position > 1 && flow.used + height > flow.room) {
    writeText(out, kShortKeyEnd);
    nextShortKeyPage(out, heading);
    writeShortKeyTitle(out, heading, flow.sheet);
  }
  flow.used += height;
  writeText(out, kRowStart);
  char figures[3][kMaxNumberText];
  const double values[] = {static_cast<double>(position),
                           static_cast<double>(pointsOf(exercise.parts)), exercise.partDistance};
  for (int cell = 0; cell < 3; ++cell) {
    if (cell == 1 && !heading.points)
      continue;
    if (cell == 2) {
      writeText(out, kPointsCellStart);
      for (int k = 1; k < exercise.parts; ++k) {
        if (k > 1)
          writeText(out, kPointGap);
        writeDivisionPoint(out, k, exercise);
      }
      writeText(out, kCellEnd);
    }
    writeText(out, kNumberCellStart);
    writeText(out, {figures[cell],
                    static_cast<size_t>(putRounded(figures[cell], values[cell]) - figures[cell])});
    writeText(out, kCellEnd);
  }
  writeText(out, kRowEnd);
}

void beginKey(Output &out, const Heading &heading, int64_t sheet) {
  if (heading.shortKey) {
    beginShortKey(out, heading, sheet);
    return;
  }
  startOnOddPage(out, heading);
  head = headOf(heading, sheet, true);
  flow = firstPage(true, sheet, heading.all ? 0 : keyPages(heading), 1);
  writeText(out, kKeyStart);
  openPage(out, heading);
  writeText(out, kHeaderStart);
  writeText(out, kTitleStart);
  writeKeyHeading(out, heading, sheet);
  writeText(out, kTitleEnd);
  writeText(out, kSubtitleStart);
  writeData(out, heading.texts.title);
  writeText(out, kParagraphEnd);
  writeHeadLine(out, heading);
  writeText(out, kFactsStart);
  writeSheetFacts(out, heading, sheet);
  writeText(out, kParagraphEnd);
  writeDateLine(out, heading);
  writeText(out, kHeaderEnd);
  openColumns(out);
}

void solution(Output &out, const Heading &heading, int64_t position, int64_t number,
              const Exercise &exercise) {
  if (heading.shortKey) {
    shortKeyRow(out, heading, position, exercise);
    return;
  }
  placeBlock(out, heading, solutionHeight(heading, exercise.parts));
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
  writeText(out, kLastParagraphEnd);
  writeText(out, kBlockEnd);
}

void endKey(Output &out, const Heading &heading, int64_t sheet) {
  if (!heading.shortKey) {
    endSection(out, heading, sheet);
    return;
  }
  writeText(out, kShortKeyEnd);
  if (sheet < heading.lastSheet)
    return;
  endSection(out, heading, sheet);
  shortPageOpen = false;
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
    .endKey = endKey,
    .end = end,
};
