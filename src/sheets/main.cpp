// SPDX-License-Identifier: MIT
// aufgaben-blatt: sheets to print, with their key, drawn from the numbered
// list of every exercise within two bounds; or that whole list, or Moodle
// XML. See --help.
#include "console.h"
#include "failure.h"
#include "help.h"
#include "layout.h"
#include "options.h"
#include "platform.h"
#include "status_line.h"
#include "writer.h"

namespace {

// Where the sheets go, and the line that shows how far the job has come,
// for a person at a terminal.
Output out{.fd = kStandardOutput, .used = 0, .buffer = {}};
StatusLine status;

// The strata of the whole list, those kept, and the mixed order's
// sequence over them.
SheetStratum strata[kMaxStrata];
SheetStratum kept[kMaxStrata];
Order order;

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
  const bool strataNeeded = choice.order == SheetOrder::kMixed || choice.parts.given;
  Progress counting = shown ? statusProgress(status, "Aufgaben werden gezählt", 0) : Progress{};
  int strataCount = 0;
  int64_t total = strataNeeded ? countStrata(choice.bounds, strata, strataCount, counting)
                               : countByFormula(choice.bounds, counting);
  int keptCount = keepStrata(strata, strataCount, choice.parts, kept);
  int64_t onSheets = strataNeeded ? 0 : total;
  for (int i = 0; i < keptCount; ++i)
    onSheets += kept[i].count;
  heading.listing = makeListing(onSheets, choice.perSheet, total);
  if (int refused = refuseSelection(choice, heading.listing, strata, strataCount, complaint))
    endWithError(refused, {complaint.text, complaint.size});
  planOrder(order, kept, keptCount, heading.listing.sheets);
  // A Moodle export is measured first, which writes nothing: how many
  // files it needs, and so whether the file asked for is there.
  if (moodle) {
    files.wanted = 0;
    writeSheets(out, heading, order, layout,
                shown && !sheetsShown ? statusProgress(status, "Dateien werden abgemessen", passes)
                                      : Progress{});
    if (int refused = refuseFile(choice, files.count, complaint))
      endWithError(refused, {complaint.text, complaint.size});
    files.wanted = choice.file > 0 ? choice.file : 1;
  }
  if (sheetsShown)
    clearStatus(status);
  writeSheets(out, heading, order, layout,
              shown && !sheetsShown ? statusProgress(status, "Aufgaben werden geschrieben", passes)
                                    : Progress{});
  clearStatus(status);
  flushOutput(out);
  return 0;
}
