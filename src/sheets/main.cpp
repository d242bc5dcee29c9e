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

// Where the sheets go, and the line that shows how far the long passes
// are, for a person at a terminal.
Output out{.fd = kStandardOutput, .used = 0, .buffer = {}};
StatusLine status;

} // namespace

int main(int count, char **arguments) {
  nameProgram("aufgaben-blatt");
  prepareStandardStreams();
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
  bool shown = isTerminal(kStandardError);
  int64_t total = countByFormula(
      choice.bounds, shown ? statusProgress(status, "Aufgaben werden gezählt") : Progress{});
  clearStatus(status);
  Listing listing = makeListing(total, choice.perSheet);
  if (int refused = refuseSelection(choice, listing, complaint))
    endWithError(refused, {complaint.text, complaint.size});

  const Layout &layout = choice.format == SheetFormat::kHtml     ? kHtmlLayout
                         : choice.format == SheetFormat::kMoodle ? kMoodleLayout
                                                                 : kTextLayout;
  Heading heading{.bounds = choice.bounds,
                  .listing = listing,
                  .all = choice.all,
                  .firstSheet = choice.firstSheet,
                  .lastSheet = choice.lastSheet,
                  .key = choice.key,
                  .pages = 0,
                  .duplex = choice.duplex,
                  .exercises = nullptr,
                  .count = 0};
  writeSheets(out, heading, layout,
              shown ? statusProgress(status, "Aufgaben werden geschrieben") : Progress{});
  clearStatus(status);
  flushOutput(out);
  return 0;
}
