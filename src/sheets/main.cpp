// SPDX-License-Identifier: MIT
// aufgaben-blatt: sheets to print, with their key, drawn from the numbered
// list of every exercise within two bounds; or that whole list, or Moodle
// XML. See --help.
#include "console.h"
#include "failure.h"
#include "layout.h"
#include "options.h"
#include "platform.h"
#include "status_line.h"
#include "writer.h"

namespace {

// Where the sheets go, and the line that shows how far the long passes
// are, for a person at a terminal.
Output out{kStandardOutput, 0, {}};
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
  if (int refused = refuseBounds(choice, complaint))
    endWithError(refused, {complaint.text, complaint.size});

  bool shown = isTerminal(kStandardError);
  int64_t total = countExercises(
      choice.bounds, shown ? statusProgress(status, "Aufgaben werden gezählt") : Progress{});
  clearStatus(status);
  if (int refused = refuseSelection(choice, total, complaint))
    endWithError(refused, {complaint.text, complaint.size});

  const Layout &layout = choice.format == SheetFormat::kHtml     ? kHtmlLayout
                         : choice.format == SheetFormat::kMoodle ? kMoodleLayout
                                                                 : kTextLayout;
  Heading heading{choice.bounds,
                  makeListing(total, choice.perSheet),
                  choice.all,
                  choice.firstSheet,
                  choice.lastSheet,
                  choice.key,
                  0};
  writeSheets(out, heading, layout,
              shown ? statusProgress(status, "Aufgaben werden geschrieben") : Progress{});
  clearStatus(status);
  flushOutput(out);
  return 0;
}
