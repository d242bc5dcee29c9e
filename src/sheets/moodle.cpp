// SPDX-License-Identifier: MIT
// Exercises as Moodle XML, to import into a question bank: a category
// named after the bounds (for a sheet, one of its own below it), then one
// cloze question ("Lückentext") for each exercise. It asks for every
// coordinate of the division points between A and B and for the distance
// between neighbouring points, each as a numerical field with tolerance 0,
// and holds the worked solution as its general feedback. Moodle's cloze
// syntax takes "{", "}", "~" and "#" as its own anywhere in the question's
// text, so none of them stands there but in the fields.
//
// A long export is cut into files (MoodleFiles): each question is first
// written into a scratch buffer, which gives its size, and goes out only
// when it belongs to the file wanted. Each file is a whole document that
// names its category before its first question.
#include "escaped.h"
#include "phrases.h"

#include "numbers.h"
#include "platform.h"

#include <algorithm>

namespace {

constexpr std::string_view kBegin = R"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
)";
constexpr std::string_view kCategoryStart = R"(  <question type="category">
    <category>
      <text>$course$/Aufgaben-Generator/)";
constexpr std::string_view kCategoryEnd = R"(</text>
    </category>
  </question>
)";
constexpr std::string_view kEnd = "</quiz>\n";
// A sheet's questions go into a category of their own under the bounds'
// category, "Blatt 3 von 490 (10 je Blatt, gemischt)", so that sheets and
// the whole list never share one, nor sheets of another size or order.
constexpr std::string_view kSheetCategory = "/";
constexpr std::string_view kPerSheetStart = " (";
constexpr std::string_view kPerSheetMiddle = " je Blatt, ";
constexpr std::string_view kPerSheetEnd = ")";
// Each question is named for where it comes from: "Teilpunkte · Grenzen
// -5 bis 5 · Blatt 3 von 490 · Nr. 817 von 4.896", or "· alle ·" for the
// whole list. Its idnumber, "teilpunkte_-5_5_817", is the same for the
// exercise in every export at those bounds; Moodle keeps an idnumber once
// in a category.
constexpr std::string_view kQuestionStart = R"(  <question type="cloze">
    <name>
      <text>Teilpunkte · )";
constexpr std::string_view kNameGap = " · ";
constexpr std::string_view kNameOfAll = "alle";
constexpr std::string_view kIdNumberStart = R"(</text>
    </name>
    <idnumber>teilpunkte_)";
constexpr std::string_view kIdNumberGap = "_";
// The question's text begins with the sheet's title, escaped as HTML, so
// that it cannot end the CDATA section either.
constexpr std::string_view kTextStart = R"(</idnumber>
    <questiontext format="html">
      <text><![CDATA[<p>)";
constexpr std::string_view kGivenStart = "</p>\n<p>Die Punkte A(";
constexpr std::string_view kGivenMiddle = ") und B(";
constexpr std::string_view kGivenParts = ") teilen ihre Strecke in n = ";
constexpr std::string_view kGivenEnd =
    " gleiche Teile.</p>\n<p>Gib die Koordinaten der Teilpunkte zwischen A und B an "
    "(P0 = A, Pn = B) und den Abstand benachbarter Teilpunkte.</p>\n"
    // How to type the answers: Moodle reads "−3" (the typographic minus)
    // as no number at all.
    "<p>Antworte mit ganzen Zahlen, ein Minus als „-“: etwa -3.</p>\n";
// "<p>Pk( {1:NUMERICAL:=x:0~%0%999999:0} | ... y ... | ... z ... )</p>"
constexpr std::string_view kPointStart = "<p>P";
constexpr std::string_view kPointOpen = "( ";
constexpr std::string_view kPointGap = " | ";
constexpr std::string_view kPointEnd = " )</p>\n";
constexpr std::string_view kFieldStart = "{1:NUMERICAL:=";
constexpr std::string_view kFillerStart = ":0~%0%";
constexpr std::string_view kFieldEnd = ":0}";
// Moodle sizes a field's box by its longest answer, W characters, and
// widens it at random by up to W * 0.15 characters, cut to a whole number:
// not at all up to 6. So each field holds, beside its right answer, a 0 %
// answer of kBoxWidth nines (or of as many as the question's longest
// answer, which only bounds far below -99,999 need), and every box of a
// question has one width whatever its answers; no pupil sees from it which
// answers are negative or long.
constexpr int kBoxWidth = 6;
// Moodle makes no box wider than 60.
constexpr std::string_view kNines = "999999999999999999999999999999999999999999999999999999999999";
constexpr std::string_view kPartDistanceStart = "<p>Abstand benachbarter Teilpunkte: ";
constexpr std::string_view kTextEnd = "</p>]]></text>\n    </questiontext>\n";
constexpr std::string_view kFeedbackStart = R"(    <generalfeedback format="html">
      <text><![CDATA[<p>Von Teilpunkt zu Teilpunkt: (B - A) / n = ()";
constexpr std::string_view kFeedbackPoints = ")</p>\n<p>";
constexpr std::string_view kFeedbackDistances = "</p>\n<p>";
constexpr std::string_view kFeedbackEnd = "</p>]]></text>\n    </generalfeedback>\n";
constexpr std::string_view kQuestionEnd = R"(    <penalty>0.3333333</penalty>
    <hidden>0</hidden>
  </question>
)";
constexpr std::string_view kPointsGap = " ";

// Takes a value; returns how many characters it is written with.
int widthOf(double value) {
  char text[kMaxNumberText];
  return static_cast<int>(putRounded(text, value) - text);
}

// Takes an exercise; returns the width of every box of its question.
int boxWidth(const Exercise &exercise) {
  int width = std::max(kBoxWidth, widthOf(exercise.partDistance));
  const DivisionPointTable &points = exercise.points;
  for (int k = 1; k < exercise.parts; ++k)
    width = std::max({width, widthOf(points.x[k]), widthOf(points.y[k]), widthOf(points.z[k])});
  return width;
}

// Takes an output, a value and the width of the boxes; writes the
// numerical field that asks for the value, exactly, with its filler.
void writeField(Output &out, double value, int width) {
  writeText(out, kFieldStart);
  writeGivenValue(out, value);
  writeText(out, kFillerStart);
  writeText(out, {kNines.data(), std::min(kNines.size(), static_cast<size_t>(width))});
  writeText(out, kFieldEnd);
}

// Where each question is written first, to know its size: a question takes
// at most about 20 KB (99 division points of three fields each, and the
// solution), far less than the buffer, which therefore never goes out.
Output scratch{-1, 0, {}};

// Takes nothing; returns what every file holds besides its categories and
// questions, in bytes as written.
int64_t frameBytes() {
  return static_cast<int64_t>(writtenSize(kBegin) + writtenSize(kEnd));
}

// Takes an output and the heading; writes the category of the questions
// that follow.
void writeCategory(Output &out, const Heading &heading) {
  writeText(out, kCategoryStart);
  writeBounds(out, heading);
  writePartsFilter(out, heading);
  const int64_t sheet = heading.files->sheet;
  if (sheet > 0) {
    writeText(out, kSheetCategory);
    writeSheetOfSheets(out, heading, sheet);
    writeText(out, kPerSheetStart);
    writeInteger(out, heading.listing.perSheet);
    writeText(out, kPerSheetMiddle);
    writeText(out, orderName(heading.order));
    writeText(out, kPerSheetEnd);
  }
  writeText(out, kCategoryEnd);
}

void begin(Output &out, const Heading &heading) {
  MoodleFiles &files = *heading.files;
  files.count = 1;
  files.bytes = frameBytes();
  files.categoryWritten = false;
  if (files.wanted > 0)
    writeText(out, kBegin);
}

void beginSheet(Output &, const Heading &heading, int64_t sheet) {
  heading.files->sheet = sheet;
  heading.files->categoryWritten = false;
}

void nothingFor(Output &, const Heading &, int64_t) {}

void writeQuestion(Output &out, const Heading &heading, int64_t number, const Exercise &exercise) {
  writeText(out, kQuestionStart);
  writeBounds(out, heading);
  writeText(out, kNameGap);
  const int64_t sheet = heading.files->sheet;
  if (sheet > 0)
    writeSheetOfSheets(out, heading, sheet);
  else
    writeText(out, kNameOfAll);
  writeText(out, kNameGap);
  writeListNumber(out, heading, number);
  writeText(out, kIdNumberStart);
  writeInteger(out, heading.bounds.lower);
  writeText(out, kIdNumberGap);
  writeInteger(out, heading.bounds.upper);
  writeText(out, kIdNumberGap);
  writeInteger(out, number);
  writeText(out, kTextStart);
  writeEscaped(out, heading.texts.title);
  writeText(out, kGivenStart);
  writeGivenCoordinates(out, exercise.a);
  writeText(out, kGivenMiddle);
  writeGivenCoordinates(out, exercise.b);
  writeText(out, kGivenParts);
  writeInteger(out, exercise.parts);
  writeText(out, kGivenEnd);
  const DivisionPointTable &points = exercise.points;
  const int width = boxWidth(exercise);
  for (int k = 1; k < exercise.parts; ++k) {
    writeText(out, kPointStart);
    writeInteger(out, k);
    writeText(out, kPointOpen);
    writeField(out, points.x[k], width);
    writeText(out, kPointGap);
    writeField(out, points.y[k], width);
    writeText(out, kPointGap);
    writeField(out, points.z[k], width);
    writeText(out, kPointEnd);
  }
  writeText(out, kPartDistanceStart);
  writeField(out, exercise.partDistance, width);
  writeText(out, kTextEnd);
  if (heading.key) {
    writeText(out, kFeedbackStart);
    writeGivenCoordinates(out, exercise.step);
    writeText(out, kFeedbackPoints);
    for (int k = 0; k <= exercise.parts; ++k) {
      if (k > 0)
        writeText(out, kPointsGap);
      writeDivisionPoint(out, k, exercise);
    }
    writeText(out, kFeedbackDistances);
    writeDistances(out, exercise);
    writeText(out, kFeedbackEnd);
  }
  writeText(out, kQuestionEnd);
}

// Takes an output, the heading, the exercise's number and the exercise;
// counts its question into the file where it fits, after its category if
// that file does not hold it yet, and writes both when that is the file
// wanted.
void question(Output &out, const Heading &heading, int64_t, int64_t number,
              const Exercise &exercise) {
  MoodleFiles &files = *heading.files;
  scratch.used = 0;
  writeCategory(scratch, heading);
  const size_t category = scratch.used;
  writeQuestion(scratch, heading, number, exercise);
  const std::string_view written{scratch.buffer, scratch.used};
  const auto question =
      static_cast<int64_t>(writtenSize({written.data() + category, written.size() - category}));
  const auto both = static_cast<int64_t>(writtenSize({written.data(), category})) + question;
  if (files.bytes > frameBytes() &&
      files.bytes + (files.categoryWritten ? question : both) > files.limit) {
    ++files.count;
    files.bytes = frameBytes();
    files.categoryWritten = false;
  }
  const size_t from = files.categoryWritten ? category : 0;
  files.bytes += files.categoryWritten ? question : both;
  files.categoryWritten = true;
  if (files.count == files.wanted)
    writeText(out, {scratch.buffer + from, scratch.used - from});
}

void end(Output &out, const Heading &heading) {
  if (heading.files->wanted > 0)
    writeText(out, kEnd);
}

} // namespace

const Layout kMoodleLayout = {
    .begin = begin,
    .beginSheet = beginSheet,
    .task = question,
    .endSheet = nothingFor,
    .beginKey = nothingFor,
    .solution = nullptr,
    .endKey = nothingFor,
    .end = end,
};
