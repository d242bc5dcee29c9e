// SPDX-License-Identifier: MIT
// aufgaben-blatt: sheets to print, with their key, drawn from the numbered
// list of every exercise within two bounds; or that whole list, or Moodle
// XML; or exercises to practise with, one by one. See --help.
#include "console.h"
#include "failure.h"
#include "help.h"
#include "layout.h"
#include "options.h"
#include "platform.h"
#include "practice.h"
#include "status_line.h"
#include "writer.h"

namespace {

// Where the sheets go, and the line that shows how far the job has come,
// for a person at a terminal.
Output out{.fd = kStandardOutput, .used = 0, .buffer = {}};
StatusLine status;

// The strata of the whole list, and those kept.
SheetStratum strata[kMaxStrata];
SheetStratum kept[kMaxStrata];

} // namespace

int main(int count, char **arguments) {
  nameProgram("aufgaben-blatt");
  prepareStandardStreams();
  arguments = argumentsInUtf8(count, arguments);
  SheetChoice choice;
  Complaint complaint;
  switch (readCommandLine(count - 1, arguments + 1, choice, complaint)) {
  case Command::kUsageError:
    endWithError(2, {complaint.text, complaint.size});
  case Command::kHelp:
    writeText(out, kSheetHelp);
    flushOutput(out);
    return 0;
  case Command::kVersion:
    writeText(out, kSheetVersion);
    flushOutput(out);
    return 0;
  case Command::kWrite:
    break;
  }
  // Exercises to practise with need the count of those kept alone. Where
  // there are none, the count below says why, as for a sheet.
  if (choice.practice && writePractice(out, choice.bounds, choice.parts, choice.practiceStart,
                                       choice.firstDraw, choice.lastDraw)) {
    flushOutput(out);
    return 0;
  }
  const Layout &layout = choice.format == SheetFormat::kHtml     ? kHtmlLayout
                         : choice.format == SheetFormat::kMoodle ? kMoodleLayout
                                                                 : kTextLayout;
  MoodleFiles files{.limit = choice.fileMegabytes * kMegabyte, .wanted = choice.file};
  Heading heading{.bounds = choice.bounds,
                  .listing = makeListing(0, choice.perSheet, 0),
                  .all = choice.all,
                  .firstSheet = choice.firstSheet,
                  .lastSheet = choice.lastSheet,
                  .key = choice.key,
                  .pages = 0,
                  .duplex = choice.duplex,
                  .exercises = nullptr,
                  .count = 0,
                  .order = choice.order,
                  .parts = choice.parts,
                  .firstGroup = choice.firstGroup,
                  .files = &files,
                  .texts = choice.texts,
                  .points = choice.points,
                  .shortKey = choice.shortKey};
  // The progress shows at a terminal, on one line for the whole job: the
  // count (at once, by formula), then the passes that write (a Moodle
  // export measures them all first). Where the sheets go to a terminal
  // too, it is gone before they start and stays gone.
  bool shown = isTerminal(kStandardError);
  bool sheetsShown = isTerminal(kStandardOutput);
  const bool moodle = choice.format == SheetFormat::kMoodle;
  const int64_t passes = writingPasses(heading, layout);
  startStatus(status, moodle ? 2 * passes : passes);
  // The list's order without a filter needs N alone.
  const bool strataNeeded = choice.order != SheetOrder::kList || choice.parts.given;
  Progress counting = shown ? statusProgress(status, "Aufgaben werden gezählt", 0) : Progress{};
  int strataCount = 0;
  int64_t total = strataNeeded ? countStrata(choice.bounds, strata, strataCount, counting)
                               : countByFormula(choice.bounds, counting);
  // The whole list takes the part counts chosen, in any order.
  const PartsFilter parts =
      choice.all ? choice.parts : keptParts(choice.order, choice.parts, strata, strataCount);
  int keptCount = keepStrata(strata, strataCount, parts, kept);
  int64_t onSheets = strataNeeded ? 0 : total;
  for (int i = 0; i < keptCount; ++i)
    onSheets += kept[i].count;
  heading.listing = choice.all ? makeListing(onSheets, choice.perSheet, total)
                               : ruleOf(choice.order)
                                     .plan({.bounds = choice.bounds,
                                            .whole = total,
                                            .strata = kept,
                                            .count = keptCount,
                                            .kept = onSheets,
                                            .parts = parts},
                                           choice.perSheet);
  if (int refused =
          refuseSelection(choice, heading.listing, onSheets, strata, strataCount, complaint))
    endWithError(refused, {complaint.text, complaint.size});
  if (choice.practice)
    endWithError(1, "keine Aufgabe zum Üben");
  // A Moodle export is measured first, which writes nothing: how many
  // files it needs, and so whether the file asked for is there.
  if (moodle) {
    files.wanted = 0;
    writeSheets(out, heading, layout,
                shown && !sheetsShown ? statusProgress(status, "Dateien werden abgemessen", passes)
                                      : Progress{});
    if (int refused = refuseFile(choice, files.count, complaint))
      endWithError(refused, {complaint.text, complaint.size});
    files.wanted = choice.file > 0 ? choice.file : 1;
  }
  if (sheetsShown)
    clearStatus(status);
  writeSheets(out, heading, layout,
              shown && !sheetsShown ? statusProgress(status, "Aufgaben werden geschrieben", passes)
                                    : Progress{});
  clearStatus(status);
  flushOutput(out);
  return 0;
}
