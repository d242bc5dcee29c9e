// SPDX-License-Identifier: MIT
#include "list_order.h"

namespace {

// What gatherSheets keeps, and where.
struct Gathering {
  Pass pass;
  const Listing *listing;
  const PartsFilter *filter;
  int64_t first;
  int64_t last;
  KeptExercise *kept;
  int64_t keptSoFar;
};

// Gathering: keeps each exercise of the sheets gathered as it comes, by
// its candidate, so that none needs to be decided.
bool keepIfGathered(int64_t number, const Candidate &candidate, void *context) {
  Gathering &gathering = *static_cast<Gathering *>(context);
  reportProgress(gathering.pass, number, candidate);
  if (!keepsParts(*gathering.filter, candidate.parts))
    return false;
  int64_t position;
  int64_t sheet = sheetOf(*gathering.listing, ++gathering.keptSoFar, position);
  if (sheet >= gathering.first && sheet <= gathering.last)
    gathering.kept[(sheet - gathering.first) * gathering.listing->perSheet + position - 1] = {
        .number = number, .candidate = candidate};
  return false;
}

// The plan: the bounds and the part counts kept.
SearchBounds plannedBounds;
PartsFilter plannedParts;

// Takes the list's counts and K; returns the listing of the exercises kept.
Listing plan(const ListCounts &counts, int32_t perSheet) {
  plannedBounds = counts.bounds;
  plannedParts = counts.parts;
  return makeListing(counts.kept, perSheet, counts.whole);
}

// Takes the listing and a run of sheets; gathers them in the list's order.
void gather(const Listing &listing, int64_t first, int64_t last, KeptExercise *kept,
            const Progress &progress) {
  gatherSheets(plannedBounds, listing, plannedParts, first, last, kept, progress);
}

} // namespace

const OrderRule kListRule = {.plan = plan, .gather = gather};

void gatherSheets(const SearchBounds &bounds, const Listing &listing, const PartsFilter &filter,
                  int64_t first, int64_t last, KeptExercise *kept, const Progress &progress) {
  int64_t wanted = 0;
  for (int64_t sheet = first; sheet <= last; ++sheet)
    wanted += sheetSize(listing, sheet);
  ListIndex &list = preparedIndex(bounds);
  // A pick each, and with a filter a number too.
  if (costOfCalls(list, filter.given ? 2 * wanted : wanted) < listing.whole) {
    const ListFilter passing = listFilterOf(filter);
    int64_t done = 0;
    for (int64_t sheet = first; sheet <= last; ++sheet) {
      for (int64_t position = 1; position <= sheetSize(listing, sheet); ++position) {
        if (progress.report != nullptr)
          progress.report(done++, wanted, progress.context);
        Candidate candidate = pickExercise(list, passing, sheet + (position - 1) * listing.sheets);
        kept[(sheet - first) * listing.perSheet + position - 1] = {
            .number =
                filter.given ? numberOf(list, candidate) : sheet + (position - 1) * listing.sheets,
            .candidate = candidate};
      }
    }
    return;
  }
  Gathering gathering{.pass = {.bounds = &bounds,
                               .total = listing.whole,
                               .number = 0,
                               .nextReport = 0,
                               .progress = &progress},
                      .listing = &listing,
                      .filter = &filter,
                      .first = first,
                      .last = last,
                      .kept = kept,
                      .keptSoFar = 0};
  searchNumbered(bounds, keepIfGathered, decideNone, &gathering);
}
