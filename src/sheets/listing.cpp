// SPDX-License-Identifier: MIT
#include "listing.h"

#include "list_index.h"

Listing makeListing(int64_t total, int32_t perSheet) {
  return {.total = total, .perSheet = perSheet, .sheets = (total + perSheet - 1) / perSheet};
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
};

// Takes a pass, the number of the exercise it has come to, and its
// candidate; reports how far it is, by the number when N is known, else
// by A.x.
void reportProgress(Pass &pass, int64_t number, const Candidate &candidate) {
  pass.number = number;
  if (pass.progress->report == nullptr)
    return;
  if (pass.total > 0) {
    if (number < pass.nextReport)
      return;
    pass.nextReport = number + pass.total / kProgressSteps + 1;
    pass.progress->report(number, pass.total, pass.progress->context);
    return;
  }
  auto done = static_cast<int64_t>(candidate.a.x) - pass.bounds->lower;
  if (done < pass.nextReport)
    return;
  pass.nextReport = done + 1;
  int64_t span = int64_t{pass.bounds->upper} - pass.bounds->lower + 1;
  pass.progress->report(done, span, pass.progress->context);
}

// Counting: takes each number as it comes; wants none of them.
bool countOnly(int64_t number, const Candidate &candidate, void *context) {
  reportProgress(*static_cast<Pass *>(context), number, candidate);
  return false;
}

// What visitExercises hands every exercise to.
struct Visit {
  Pass pass;
  NumberedHandler handler;
  void *context;
};

// Visiting: wants every exercise.
bool everyOne(int64_t number, const Candidate &candidate, void *context) {
  reportProgress(static_cast<Visit *>(context)->pass, number, candidate);
  return true;
}

// Takes an exercise that visitExercises wanted; hands it on, numbered.
void handOn(const Exercise &exercise, void *context) {
  Visit &visit = *static_cast<Visit *>(context);
  visit.handler({visit.pass.number, &exercise}, visit.context);
}

// What gatherSheets keeps, and where.
struct Gathering {
  Pass pass;
  const Listing *listing;
  int64_t first;
  int64_t last;
  KeptExercise *kept;
};

// Gathering: keeps each exercise of the sheets gathered as it comes, by
// its candidate, so that none needs to be decided.
bool keepIfGathered(int64_t number, const Candidate &candidate, void *context) {
  Gathering &gathering = *static_cast<Gathering *>(context);
  reportProgress(gathering.pass, number, candidate);
  int64_t position;
  int64_t sheet = sheetOf(*gathering.listing, number, position);
  if (sheet >= gathering.first && sheet <= gathering.last)
    gathering.kept[(sheet - gathering.first) * gathering.listing->perSheet + position - 1] = {
        .number = number, .candidate = candidate};
  return false;
}

// The index of the list, prepared for the bounds last asked about.
ListIndex prepared;
bool preparedReady = false;

// Takes the bounds; returns the index prepared for them.
ListIndex &indexOf(const SearchBounds &bounds) {
  if (!preparedReady || prepared.bounds.lower != bounds.lower ||
      prepared.bounds.upper != bounds.upper) {
    prepareList(bounds, prepared);
    preparedReady = true;
  }
  return prepared;
}

// A pick takes about 80 ns per step of the index (at -20..20, 10 picks
// over 3,072 steps in 2.4 ms), the walk that numbers the list about 24 ns
// per exercise (0.57 s for its 23,747,424): picks are cheaper while the
// exercises wanted times the steps times 4 stay below N.
constexpr int64_t kPickCost = 4;

// A handler for the passes that decide no exercise.
void none(const Exercise &, void *) {}

} // namespace

int64_t countExercises(const SearchBounds &bounds, const Progress &progress) {
  Pass pass{.bounds = &bounds, .total = 0, .number = 0, .nextReport = 0, .progress = &progress};
  return searchNumbered(bounds, countOnly, none, &pass);
}

void visitExercises(const SearchBounds &bounds, int64_t total, NumberedHandler handler,
                    void *context, const Progress &progress) {
  Visit visit{.pass = {.bounds = &bounds,
                       .total = total,
                       .number = 0,
                       .nextReport = 0,
                       .progress = &progress},
              .handler = handler,
              .context = context};
  searchNumbered(bounds, everyOne, handOn, &visit);
}

int64_t countByFormula(const SearchBounds &bounds, const Progress &progress) {
  if (progress.report != nullptr)
    progress.report(0, 1, progress.context);
  int64_t total = countList(indexOf(bounds), everyExercise());
  if (progress.report != nullptr)
    progress.report(1, 1, progress.context);
  return total;
}

void gatherSheets(const SearchBounds &bounds, const Listing &listing, int64_t first, int64_t last,
                  KeptExercise *kept, const Progress &progress) {
  int64_t wanted = 0;
  for (int64_t sheet = first; sheet <= last; ++sheet)
    wanted += sheetSize(listing, sheet);
  ListIndex &list = indexOf(bounds);
  const auto steps = static_cast<int64_t>(list.offsets.size());
  if (wanted * steps * kPickCost < listing.total) {
    const ListFilter every = everyExercise();
    int64_t done = 0;
    for (int64_t sheet = first; sheet <= last; ++sheet) {
      for (int64_t position = 1; position <= sheetSize(listing, sheet); ++position) {
        if (progress.report != nullptr)
          progress.report(done++, wanted, progress.context);
        int64_t number = sheet + (position - 1) * listing.sheets;
        kept[(sheet - first) * listing.perSheet + position - 1] = {
            .number = number, .candidate = pickExercise(list, every, number)};
      }
    }
    return;
  }
  Gathering gathering{.pass = {.bounds = &bounds,
                               .total = listing.total,
                               .number = 0,
                               .nextReport = 0,
                               .progress = &progress},
                      .listing = &listing,
                      .first = first,
                      .last = last,
                      .kept = kept};
  searchNumbered(bounds, keepIfGathered, none, &gathering);
}
