// SPDX-License-Identifier: MIT
#include "writer.h"

#include <algorithm>

namespace {

// The exercises of the sheets being written, and one of them made whole.
KeptExercise kept[kKeptCapacity];
Exercise scratch;

// What a pass over the whole list writes with.
struct Streaming {
  Output *out;
  const Heading *heading;
  const Layout *layout;
};

// Takes an exercise of the list and a streaming; writes its task.
void streamTask(const Numbered &found, void *context) {
  const Streaming &streaming = *static_cast<const Streaming *>(context);
  streaming.layout->task(*streaming.out, *streaming.heading, found.number, found.number,
                         *found.exercise);
}

// Takes an exercise of the list and a streaming; writes its solution.
void streamSolution(const Numbered &found, void *context) {
  const Streaming &streaming = *static_cast<const Streaming *>(context);
  streaming.layout->solution(*streaming.out, *streaming.heading, found.number, found.number,
                             *found.exercise);
}

// Takes an output, the heading, a layout and the progress; writes the
// whole list, then its key.
void writeAll(Output &out, Heading &heading, const Layout &layout, const Progress &progress) {
  Streaming streaming{.out = &out, .heading = &heading, .layout = &layout};
  layout.beginSheet(out, heading, 0);
  visitExercises(heading.bounds, heading.listing.whole, heading.parts, streamTask, &streaming,
                 progress);
  layout.endSheet(out, heading, 0);
  ++heading.pages;
  if (!heading.key || layout.solution == nullptr)
    return;
  layout.beginKey(out, heading, 0);
  visitExercises(heading.bounds, heading.listing.whole, heading.parts, streamSolution, &streaming,
                 progress);
  layout.endKey(out, heading, 0);
  ++heading.pages;
}

// Takes the output, the heading, a layout, the first sheet of a gathered
// chunk and a sheet in it, and whether to write its key; writes the sheet,
// or its key, from what was gathered.
void writeGathered(Output &out, Heading &heading, const Layout &layout, int64_t first,
                   int64_t sheet, bool key) {
  int64_t size = sheetSize(heading.listing, sheet);
  const KeptExercise *at = kept + (sheet - first) * heading.listing.perSheet;
  heading.exercises = at;
  heading.count = size;
  (key ? layout.beginKey : layout.beginSheet)(out, heading, sheet);
  for (int64_t position = 1; position <= size; ++position) {
    const KeptExercise &one = at[position - 1];
    evaluateCandidate(one.candidate, scratch);
    (key ? layout.solution : layout.task)(out, heading, position, one.number, scratch);
  }
  (key ? layout.endKey : layout.endSheet)(out, heading, sheet);
  ++heading.pages;
}

// Takes the heading and the layout; returns whether keys are written.
bool withKeys(const Heading &heading, const Layout &layout) {
  return heading.key && layout.solution != nullptr;
}

// Takes the heading; returns how many sheets a chunk holds.
int64_t chunkOf(const Heading &heading) {
  return kKeptCapacity / heading.listing.perSheet;
}

// Takes the heading, a run of sheets and the progress; keeps their
// exercises, in the order the heading names.
void gather(const Heading &heading, int64_t first, int64_t last, const Progress &progress) {
  ruleOf(heading.order).gather(heading.listing, first, last, kept, progress);
}

} // namespace

int64_t writingPasses(const Heading &heading, const Layout &layout) {
  const bool keys = withKeys(heading, layout);
  if (heading.all)
    return keys ? 2 : 1;
  const int64_t chunk = chunkOf(heading);
  const int64_t chunks = (heading.lastSheet - heading.firstSheet) / chunk + 1;
  // A run of one chunk writes its keys from what it gathered for its sheets.
  return keys && chunks > 1 ? 2 * chunks : chunks;
}

void writeSheets(Output &out, Heading heading, const Layout &layout, const Progress &progress) {
  layout.begin(out, heading);
  if (heading.all) {
    writeAll(out, heading, layout, progress);
    layout.end(out, heading);
    return;
  }
  const int64_t chunk = chunkOf(heading);
  const bool keys = withKeys(heading, layout);
  const bool once = heading.lastSheet - heading.firstSheet < chunk;
  for (int64_t first = heading.firstSheet; first <= heading.lastSheet; first += chunk) {
    int64_t last = std::min(heading.lastSheet, first + chunk - 1);
    gather(heading, first, last, progress);
    for (int64_t sheet = first; sheet <= last; ++sheet)
      writeGathered(out, heading, layout, first, sheet, false);
  }
  for (int64_t first = heading.firstSheet; keys && first <= heading.lastSheet; first += chunk) {
    int64_t last = std::min(heading.lastSheet, first + chunk - 1);
    // A run of one chunk is still there from writing its sheets.
    if (!once)
      gather(heading, first, last, progress);
    for (int64_t sheet = first; sheet <= last; ++sheet)
      writeGathered(out, heading, layout, first, sheet, true);
  }
  layout.end(out, heading);
}
