// SPDX-License-Identifier: MIT
#include "listing.h"

#include <algorithm>

Listing makeListing(int64_t total, int32_t perSheet, int64_t whole) {
  return {.total = total,
          .perSheet = perSheet,
          .sheets = (total + perSheet - 1) / perSheet,
          .whole = whole,
          .kept = total};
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

// Counting: takes each number as it comes; wants none of them.
bool countOnly(int64_t number, const Candidate &candidate, void *context) {
  reportProgress(*static_cast<Pass *>(context), number, candidate);
  return false;
}

// What visitExercises hands every exercise to.
struct Visit {
  Pass pass;
  const PartsFilter *filter;
  NumberedHandler handler;
  void *context;
};

// Visiting: wants every exercise the filter keeps.
bool everyOne(int64_t number, const Candidate &candidate, void *context) {
  Visit &visit = *static_cast<Visit *>(context);
  reportProgress(visit.pass, number, candidate);
  return keepsParts(*visit.filter, candidate.parts);
}

// Takes an exercise that visitExercises wanted; hands it on, numbered.
void handOn(const Exercise &exercise, void *context) {
  Visit &visit = *static_cast<Visit *>(context);
  visit.handler({visit.pass.number, &exercise}, visit.context);
}

// The index of the list, prepared for the bounds last asked about.
ListIndex prepared;
bool preparedReady = false;

} // namespace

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

void decideNone(const Exercise &, void *) {}

ListIndex &preparedIndex(const SearchBounds &bounds) {
  if (!preparedReady || prepared.bounds.lower != bounds.lower ||
      prepared.bounds.upper != bounds.upper) {
    prepareList(bounds, prepared);
    preparedReady = true;
  }
  return prepared;
}

ListFilter listFilterOf(const PartsFilter &filter) {
  ListFilter passing = everyExercise();
  for (int32_t parts = 0; parts < kDivisionPointCapacity; ++parts)
    passing.parts[parts] = passing.parts[parts] && keepsParts(filter, parts);
  return passing;
}

ListFilter risingFilter(int32_t parts, int64_t partDistance) {
  ListFilter rising = everyExercise();
  for (int32_t n = 0; n < kDivisionPointCapacity; ++n)
    rising.parts[n] = n == parts;
  rising.partDistance = partDistance;
  rising.direction = kRising;
  return rising;
}

Candidate twinOf(const Candidate &candidate) {
  return {.a = candidate.b, .b = candidate.a, .parts = candidate.parts};
}

uint64_t squaredDistanceOf(const Candidate &candidate) {
  auto square = [](double from, double to) {
    auto d = static_cast<int64_t>(to - from);
    return static_cast<uint64_t>(d * d);
  };
  return square(candidate.a.x, candidate.b.x) + square(candidate.a.y, candidate.b.y) +
         square(candidate.a.z, candidate.b.z);
}

bool comesBefore(const Candidate &x, const Candidate &y) {
  if (x.a.x != y.a.x)
    return x.a.x < y.a.x;
  const double left[] = {x.a.y, x.a.z, x.b.x, x.b.y, x.b.z, double(x.parts)};
  const double right[] = {y.a.y, y.a.z, y.b.x, y.b.y, y.b.z, double(y.parts)};
  return std::lexicographical_compare(std::begin(left), std::end(left), std::begin(right),
                                      std::end(right));
}

int64_t countExercises(const SearchBounds &bounds, const Progress &progress) {
  Pass pass{.bounds = &bounds, .total = 0, .number = 0, .nextReport = 0, .progress = &progress};
  return searchNumbered(bounds, countOnly, decideNone, &pass);
}

void visitExercises(const SearchBounds &bounds, int64_t total, const PartsFilter &filter,
                    NumberedHandler handler, void *context, const Progress &progress) {
  Visit visit{.pass = {.bounds = &bounds,
                       .total = total,
                       .number = 0,
                       .nextReport = 0,
                       .progress = &progress},
              .filter = &filter,
              .handler = handler,
              .context = context};
  searchNumbered(bounds, everyOne, handOn, &visit);
}

int64_t countByFormula(const SearchBounds &bounds, const Progress &progress) {
  if (progress.report != nullptr)
    progress.report(0, 1, progress.context);
  int64_t total = countList(preparedIndex(bounds), everyExercise());
  if (progress.report != nullptr)
    progress.report(1, 1, progress.context);
  return total;
}

int64_t countStrata(const SearchBounds &bounds, SheetStratum *strata, int &count,
                    const Progress &progress) {
  int64_t total = countByFormula(bounds, progress);
  static Stratum found[kMaxStrata];
  count = listStrata(preparedIndex(bounds), everyExercise(), found, kMaxStrata);
  for (int i = 0; i < count; ++i)
    strata[i] = {
        .parts = found[i].parts, .partDistance = found[i].partDistance, .count = found[i].count};
  return total;
}

int keepStrata(const SheetStratum *strata, int count, const PartsFilter &filter,
               SheetStratum *kept) {
  int size = 0;
  for (int i = 0; i < count; ++i)
    if (keepsParts(filter, strata[i].parts))
      kept[size++] = strata[i];
  return size;
}

namespace {

// What numberKept walks with: the exercises kept, by their place in the
// list, and the next of them the walk is to meet.
struct Numbering {
  Pass pass;
  KeptExercise *kept;
  int32_t byPlace[kKeptCapacity];
  int64_t count;
  int64_t next;
};
Numbering numbering;

// Numbering: takes each exercise as the walk comes to it; gives its number
// to the exercise kept that it is, if any. Wants none decided.
bool numberIfKept(int64_t number, const Candidate &candidate, void *context) {
  Numbering &n = *static_cast<Numbering *>(context);
  reportProgress(n.pass, number, candidate);
  // Each exercise is kept at most once, so only the next one can match.
  while (n.next < n.count) {
    KeptExercise &wanted = n.kept[n.byPlace[n.next]];
    if (comesBefore(candidate, wanted.candidate))
      break;
    if (!comesBefore(wanted.candidate, candidate))
      wanted.number = number;
    ++n.next;
  }
  return false;
}

} // namespace

void numberKept(const SearchBounds &bounds, int64_t whole, KeptExercise *kept, int64_t count,
                const Progress &progress) {
  ListIndex &list = preparedIndex(bounds);
  if (costOfCalls(list, count) < whole) {
    for (int64_t i = 0; i < count; ++i) {
      if (progress.report != nullptr)
        progress.report(i, count, progress.context);
      kept[i].number = numberOf(list, kept[i].candidate);
    }
    return;
  }
  Numbering &n = numbering;
  n.pass = {.bounds = &bounds, .total = whole, .number = 0, .nextReport = 0, .progress = &progress};
  n.kept = kept;
  n.count = count;
  n.next = 0;
  for (int32_t i = 0; i < count; ++i)
    n.byPlace[i] = i;
  std::sort(n.byPlace, n.byPlace + count, [&](int32_t x, int32_t y) {
    return comesBefore(kept[x].candidate, kept[y].candidate);
  });
  searchNumbered(bounds, numberIfKept, decideNone, &n);
}
