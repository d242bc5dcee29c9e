// SPDX-License-Identifier: MIT
// Sheets as one HTML page in UTF-8, made to print on A4: nothing loaded
// from outside, no script. Each sheet and each key begins on a page of its
// own, each task has room to work below it, and no task or solution is
// split across pages.
#include "phrases.h"

namespace {

constexpr std::string_view kBegin = R"(<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)";
constexpr std::string_view kHead = R"(</title>
<style>
@page { size: A4; margin: 14mm 16mm; }
* { box-sizing: border-box; }
html { color: #000; background: #fff; }
body {
  margin: 0 auto;
  max-width: 190mm;
  padding: 6mm;
  font: 11pt/1.4 "DejaVu Sans", "Liberation Sans", Arial, sans-serif;
}
section + section { break-before: page; }
header { border-bottom: 1.5pt solid #000; margin-bottom: 4mm; padding-bottom: 3mm; }
h1 { font-size: 15pt; margin: 0 0 1mm; }
h2 { font-size: 11pt; margin: 0 0 1mm; }
.angaben { margin: 0; font-size: 9.5pt; }
.namen { display: flex; gap: 5mm; margin: 7mm 0 0; font-size: 9.5pt; }
.namen span { border-bottom: 0.75pt solid #000; padding-bottom: 1mm; }
.namen span:nth-child(1) { flex: 5; }
.namen span:nth-child(2) { flex: 2; }
.namen span:nth-child(3) { flex: 3; }
.auftrag { margin: 0 0 4mm; }
.aufgabe {
  break-inside: avoid;
  min-height: 40mm;
  margin: 0 0 3mm;
  padding: 2mm 3mm;
  border: 0.75pt solid #666;
  border-radius: 2mm;
}
.alle .aufgabe { min-height: 0; }
.aufgabe p, .loesung p { margin: 0; }
.aufgabe p, .punkte { font-family: "DejaVu Sans Mono", "Liberation Mono", Consolas, monospace; }
.loesung { break-inside: avoid; margin: 0 0 3mm; padding-bottom: 2mm; border-bottom: 0.5pt solid #999; }
.punkte { font-size: 10pt; }
@media screen {
  section + section { margin-top: 10mm; padding-top: 8mm; border-top: 1px dashed #666; }
}
@media print {
  body { max-width: none; padding: 0; }
}
</style>
</head>
<body>
<main>
)";
constexpr std::string_view kEnd = "</main>\n</body>\n</html>\n";
constexpr std::string_view kSheetStart = "<section class=\"blatt\">\n<header>\n<h1>";
constexpr std::string_view kAllStart = "<section class=\"blatt alle\">\n<header>\n<h1>";
constexpr std::string_view kKeyStart = "<section class=\"loesungen\">\n<header>\n<h1>";
constexpr std::string_view kFactsStart = "</h1>\n<p class=\"angaben\">";
constexpr std::string_view kFieldsStart = "</p>\n<p class=\"namen\">";
constexpr std::string_view kFieldBefore = "<span>";
constexpr std::string_view kFieldAfter = "</span>";
constexpr std::string_view kHeaderEnd = "</p>\n</header>\n";
constexpr std::string_view kInstructionStart = "<p class=\"auftrag\">";
constexpr std::string_view kParagraphEnd = "</p>\n";
constexpr std::string_view kSectionEnd = "</section>\n";
constexpr std::string_view kTaskStart = "<div class=\"aufgabe\">\n<h2>";
constexpr std::string_view kGivenStart = "</h2>\n<p>";
constexpr std::string_view kBlockEnd = "</p>\n</div>\n";
constexpr std::string_view kSolutionStart = "<div class=\"loesung\">\n<h2>";
constexpr std::string_view kPointsStart = "</h2>\n<p class=\"punkte\">";
constexpr std::string_view kDistancesStart = "</p>\n<p>";
constexpr std::string_view kPointGap = " ";

void begin(Output &out, const Heading &) {
  writeText(out, kBegin);
  writeTitle(out);
  writeText(out, kHead);
}

void beginSheet(Output &out, const Heading &heading, int64_t sheet) {
  writeText(out, heading.all ? kAllStart : kSheetStart);
  writeTitle(out);
  writeText(out, kFactsStart);
  writeSheetFacts(out, heading, sheet);
  if (!heading.all) {
    writeText(out, kFieldsStart);
    writeNameFields(out, kFieldBefore, kFieldAfter, {});
  }
  writeText(out, kHeaderEnd);
  writeText(out, kInstructionStart);
  writeInstruction(out);
  writeText(out, kParagraphEnd);
}

void task(Output &out, const Heading &heading, int64_t position, int64_t number,
          const Exercise &exercise) {
  writeText(out, kTaskStart);
  writeTaskHeading(out, heading, position, number);
  writeText(out, kGivenStart);
  writeGiven(out, exercise);
  writeText(out, kBlockEnd);
}

void endSection(Output &out, const Heading &) {
  writeText(out, kSectionEnd);
}

void beginKey(Output &out, const Heading &heading, int64_t sheet) {
  writeText(out, kKeyStart);
  writeKeyHeading(out, heading, sheet);
  writeText(out, kFactsStart);
  writeSheetFacts(out, heading, sheet);
  writeText(out, kHeaderEnd);
}

void solution(Output &out, const Heading &heading, int64_t position, int64_t number,
              const Exercise &exercise) {
  writeText(out, kSolutionStart);
  writeSolutionHeading(out, heading, position, number);
  writeText(out, kPointsStart);
  for (int k = 0; k <= exercise.parts; ++k) {
    if (k > 0)
      writeText(out, kPointGap);
    writeDivisionPoint(out, k, exercise);
  }
  writeText(out, kDistancesStart);
  writeDistances(out, exercise);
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
