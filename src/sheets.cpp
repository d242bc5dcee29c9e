// SPDX-License-Identifier: MIT
#include "sheets.h"

Listing makeListing(int64_t total, int32_t perSheet) {
  return {total, perSheet, (total + perSheet - 1) / perSheet};
}

int64_t sheetSize(const Listing &listing, int64_t sheet) {
  // The numbers sheet, sheet + T, ... up to N.
  return (listing.total - sheet) / listing.sheets + 1;
}

int64_t sheetOf(const Listing &listing, int64_t number, int64_t &position) {
  position = (number - 1) / listing.sheets + 1;
  return (number - 1) % listing.sheets + 1;
}

namespace {

// Progress goes out about this often: at every 1/kProgressSteps of the
// way, which the report itself thins out to what a person can read.
constexpr int64_t kProgressSteps = 1000;

// What a pass over the list carries from one exercise to the next.
struct Pass {
  const SearchBounds *bounds;
  int64_t total; // N, or 0 while counting
  int64_t number;
  int64_t nextReport;
  const Progress *progress;
  NumberedHandler handler;
  void *context;
};

// Takes a pass; reports how far it is, by the number when N is known,
// else by A.x.
void reportProgress(Pass &pass, const Exercise &exercise) {
  if (pass.progress->report == nullptr)
    return;
  if (pass.total > 0) {
    if (pass.number < pass.nextReport)
      return;
    pass.nextReport = pass.number + pass.total / kProgressSteps + 1;
    pass.progress->report(pass.number, pass.total, pass.progress->context);
    return;
  }
  auto done = static_cast<int64_t>(exercise.a.x) - pass.bounds->lower;
  if (done < pass.nextReport)
    return;
  pass.nextReport = done + 1;
  int64_t span = int64_t{pass.bounds->upper} - pass.bounds->lower + 1;
  pass.progress->report(done, span, pass.progress->context);
}

// The search's handler: numbers the exercise and hands it on.
void numberExercise(const Exercise &exercise, void *context) {
  Pass &pass = *static_cast<Pass *>(context);
  ++pass.number;
  reportProgress(pass, exercise);
  if (pass.handler)
    pass.handler({pass.number, &exercise}, pass.context);
}

// Takes the bounds, N or 0, a handler (or none) and its context and the
// progress; makes one pass over the list and returns how many it found.
int64_t pass(const SearchBounds &bounds, int64_t total, NumberedHandler handler, void *context,
             const Progress &progress) {
  Pass walk{&bounds, total, 0, 0, &progress, handler, context};
  searchExercises(bounds, numberExercise, &walk);
  return walk.number;
}

// What gatherSheets keeps, and where.
struct Gathering {
  const Listing *listing;
  int64_t first;
  int64_t last;
  KeptExercise *kept;
};

// Takes an exercise of the list and a gathering; keeps it if it is on one
// of the sheets gathered.
void keepIfGathered(const Numbered &found, void *context) {
  Gathering &gathering = *static_cast<Gathering *>(context);
  int64_t position;
  int64_t sheet = sheetOf(*gathering.listing, found.number, position);
  if (sheet < gathering.first || sheet > gathering.last)
    return;
  const Exercise &exercise = *found.exercise;
  gathering.kept[(sheet - gathering.first) * gathering.listing->perSheet + position - 1] = {
      found.number, {exercise.a, exercise.b, exercise.parts}};
}

} // namespace

int64_t countExercises(const SearchBounds &bounds, const Progress &progress) {
  return pass(bounds, 0, nullptr, nullptr, progress);
}

void visitExercises(const SearchBounds &bounds, int64_t total, NumberedHandler handler,
                    void *context, const Progress &progress) {
  pass(bounds, total, handler, context, progress);
}

void gatherSheets(const SearchBounds &bounds, const Listing &listing, int64_t first, int64_t last,
                  KeptExercise *kept, const Progress &progress) {
  Gathering gathering{&listing, first, last, kept};
  pass(bounds, listing.total, keepIfGathered, &gathering, progress);
}
