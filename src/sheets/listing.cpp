// SPDX-License-Identifier: MIT
#include "listing.h"

#include "list_index.h"
#include "squares.h"

#include <algorithm>

Listing makeListing(int64_t total, int32_t perSheet, int64_t whole) {
  return {.total = total,
          .perSheet = perSheet,
          .sheets = (total + perSheet - 1) / perSheet,
          .whole = whole};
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
  int64_t total = countList(indexOf(bounds), everyExercise());
  if (progress.report != nullptr)
    progress.report(1, 1, progress.context);
  return total;
}

namespace {

// Takes a filter of part counts; returns it as the index takes it, for
// either direction and any part distance.
ListFilter listFilterOf(const PartsFilter &filter) {
  ListFilter passing = everyExercise();
  for (int32_t parts = 0; parts < kDivisionPointCapacity; ++parts)
    passing.parts[parts] = passing.parts[parts] && keepsParts(filter, parts);
  return passing;
}

} // namespace

void gatherSheets(const SearchBounds &bounds, const Listing &listing, const PartsFilter &filter,
                  int64_t first, int64_t last, KeptExercise *kept, const Progress &progress) {
  int64_t wanted = 0;
  for (int64_t sheet = first; sheet <= last; ++sheet)
    wanted += sheetSize(listing, sheet);
  ListIndex &list = indexOf(bounds);
  const auto steps = static_cast<int64_t>(list.offsets.size());
  if (wanted * steps * kPickCost < listing.whole) {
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
  searchNumbered(bounds, keepIfGathered, none, &gathering);
}

namespace {

// The strata by n and d, found by open addressing: room for twice the
// most there are.
constexpr int kStrataRoom = 2 * kMaxStrata;
static_assert(kStrataRoom == 1 << 15, "findStratum takes the top 15 bits of a hash");
struct StrataTable {
  int64_t keys[kStrataRoom];
  int32_t values[kStrataRoom];
};

// Takes a candidate the walk offers (so an accepted one); returns the
// square of its distance, which with n tells its part distance.
uint64_t squaredDistanceOf(const Candidate &candidate) {
  auto square = [](double from, double to) {
    auto d = static_cast<int64_t>(to - from);
    return static_cast<uint64_t>(d * d);
  };
  return square(candidate.a.x, candidate.b.x) + square(candidate.a.y, candidate.b.y) +
         square(candidate.a.z, candidate.b.z);
}

// Takes a candidate the walk offers; returns its key in a strata table:
// n and the square of its distance, which spare the root on the way.
int64_t strataKey(const Candidate &candidate) {
  return static_cast<int64_t>(squaredDistanceOf(candidate) << 7 | uint64_t(candidate.parts));
}

// Takes a table; empties it.
void clearStrata(StrataTable &table) {
  std::fill(std::begin(table.keys), std::end(table.keys), -1);
}

// Takes a table and a key; returns the slot that holds it, or the empty
// slot where it goes.
int findStratum(const StrataTable &table, int64_t key) {
  auto slot = static_cast<int>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15) >> 49);
  while (table.keys[slot] != -1 && table.keys[slot] != key)
    slot = (slot + 1) % kStrataRoom;
  return slot;
}

// One exercise that gatherMixed asks for: what the rule puts at a place
// (an exercise of the first half of a stratum, or its twin), and what the
// walk finds for it.
struct Request {
  Place place;
  Candidate base; // the exercise of that rank, B.x > A.x
  int64_t number; // of the exercise at the place: the base, or its twin; 0: not yet
  int64_t named;  // the place its segment's group names, or -1
};

constexpr int64_t kRequestCapacity = 2 * kKeptCapacity;

// Takes two candidates; returns whether the first comes before the
// second in the list.
bool before(const Candidate &x, const Candidate &y) {
  if (x.a.x != y.a.x)
    return x.a.x < y.a.x;
  const double left[] = {x.a.y, x.a.z, x.b.x, x.b.y, x.b.z, double(x.parts)};
  const double right[] = {y.a.y, y.a.z, y.b.x, y.b.y, y.b.z, double(y.parts)};
  return std::lexicographical_compare(std::begin(left), std::end(left), std::begin(right),
                                      std::end(right));
}

// Takes a candidate; returns its twin, B and A exchanged.
Candidate twinOf(const Candidate &candidate) {
  return {.a = candidate.b, .b = candidate.a, .parts = candidate.parts};
}

// What gatherMixed walks with.
struct Mixing {
  Pass pass;
  const PartsFilter *filter;
  const Order *order;
  StrataTable table;
  Request requests[kRequestCapacity];
  int32_t requestCount;
  // The requests by stratum and rank, and where each stratum's are next.
  int32_t sorted[kRequestCapacity];
  int32_t next[kMaxStrata];
  int64_t ranks[kMaxStrata];
  // The requests for twins whose numbers are still to come, as a heap:
  // the soonest in the list on top.
  int32_t awaited[kRequestCapacity];
  int32_t awaitedCount;
  // The exercises with B.x > A.x of the current segment, and the requests
  // answered in it.
  Candidate segment;
  GroupMember members[kMaxGroupMembers];
  int memberCount;
  int32_t waiting[kRequestCapacity];
  int32_t waitingCount;
  // For each exercise of the sheets gathered, its request and that of the
  // place paired with it.
  int32_t own[kKeptCapacity];
  int32_t paired[kKeptCapacity];
};
Mixing mixing;

// Takes a request for a twin; returns the twin.
Candidate awaitedTwin(int32_t request) {
  return twinOf(mixing.requests[request].base);
}

// Takes two requests for twins; returns whether the first twin comes later
// in the list (the heap's order).
bool later(int32_t x, int32_t y) {
  return before(awaitedTwin(y), awaitedTwin(x));
}

// Takes a mixing and a place; adds the request for it and returns its
// index.
int32_t request(Mixing &mixing, int64_t place) {
  int32_t index = mixing.requestCount++;
  mixing.requests[index] = {
      .place = placeAt(*mixing.order, place), .base = {}, .number = 0, .named = -1};
  return index;
}

// Takes a mixing; ends the current segment: every request answered in it
// learns the place its group names.
void endSegment(Mixing &mixing) {
  if (mixing.waitingCount > 0) {
    int64_t named = namedPlace(*mixing.order, mixing.members, mixing.memberCount);
    for (int32_t i = 0; i < mixing.waitingCount; ++i)
      mixing.requests[mixing.waiting[i]].named = named;
  }
  mixing.waitingCount = 0;
  mixing.memberCount = 0;
}

// Takes two candidates; returns whether they join the same two points.
bool sameSegment(const Candidate &x, const Candidate &y) {
  return x.a.x == y.a.x && x.a.y == y.a.y && x.a.z == y.a.z && x.b.x == y.b.x && x.b.y == y.b.y &&
         x.b.z == y.b.z;
}

// Mixing: takes each exercise kept as it comes; answers the requests for
// its rank and for its twin; wants none to be decided.
bool pickMixed(int64_t number, const Candidate &candidate, void *context) {
  Mixing &mixing = *static_cast<Mixing *>(context);
  reportProgress(mixing.pass, number, candidate);
  if (!keepsParts(*mixing.filter, candidate.parts))
    return false;
  if (candidate.b.x < candidate.a.x) {
    // A twin comes after its exercise, which has the smaller A.x.
    while (mixing.awaitedCount > 0 && !before(candidate, awaitedTwin(mixing.awaited[0]))) {
      int32_t soonest = mixing.awaited[0];
      if (!before(awaitedTwin(soonest), candidate))
        mixing.requests[soonest].number = number;
      std::pop_heap(mixing.awaited, mixing.awaited + mixing.awaitedCount--, later);
    }
    return false;
  }
  if (mixing.memberCount > 0 && !sameSegment(candidate, mixing.segment))
    endSegment(mixing);
  mixing.segment = candidate;
  int slot = findStratum(mixing.table, strataKey(candidate));
  int32_t stratum = mixing.table.values[slot];
  int64_t rank = ++mixing.ranks[stratum];
  if (mixing.memberCount < kMaxGroupMembers)
    mixing.members[mixing.memberCount++] = {.stratum = stratum, .rank = rank};
  for (int32_t &at = mixing.next[stratum]; at < mixing.requestCount; ++at) {
    int32_t index = mixing.sorted[at];
    Request &wanted = mixing.requests[index];
    if (wanted.place.stratum != stratum || wanted.place.rank != rank)
      break;
    wanted.base = candidate;
    wanted.number = number;
    if (wanted.place.twin) {
      mixing.awaited[mixing.awaitedCount++] = index;
      std::push_heap(mixing.awaited, mixing.awaited + mixing.awaitedCount, later);
    }
    mixing.waiting[mixing.waitingCount++] = index;
  }
  return false;
}

// Each request picked by formula costs about this many picks: its own,
// its number (for the requests kept) and, for a segment with more than one
// n, the rank of each other.
constexpr int64_t kRankCost = 8;

// Takes a stratum of the order; returns the filter of its exercises with
// B.x > A.x.
ListFilter risingOf(const PlacedStratum &stratum) {
  ListFilter rising = everyExercise();
  for (int32_t parts = 0; parts < kDivisionPointCapacity; ++parts)
    rising.parts[parts] = parts == stratum.parts;
  rising.partDistance = stratum.partDistance;
  rising.direction = kRising;
  return rising;
}

// Takes a mixing, the index and a request; answers it by picks: the
// exercise of its rank and the place its segment's group names (the ranks
// of the group counted by formula), as the walk would. Its number waits
// until it is kept.
void answerByPicks(Mixing &m, ListIndex &list, Request &wanted) {
  const Order &order = *m.order;
  wanted.base = pickExercise(list, risingOf(order.placed[wanted.place.stratum]), wanted.place.rank);
  const Candidate &base = wanted.base;
  auto dx = static_cast<int64_t>(base.b.x - base.a.x);
  auto dy = static_cast<int64_t>(base.b.y - base.a.y);
  auto dz = static_cast<int64_t>(base.b.z - base.a.z);
  auto distance = static_cast<int64_t>(integerSquareRoot(squaredDistanceOf(base)));
  GroupMember members[kMaxGroupMembers];
  int count = 0;
  for (int32_t parts = list.minParts; parts <= list.maxParts && count < kMaxGroupMembers; ++parts) {
    if (!keepsParts(*m.filter, parts) || dx % parts != 0 || dy % parts != 0 || dz % parts != 0 ||
        distance % parts != 0)
      continue;
    int32_t stratum = stratumOf(order, parts, distance / parts);
    if (stratum < 0)
      continue;
    Candidate sibling = {.a = base.a, .b = base.b, .parts = parts};
    members[count++] = {.stratum = stratum,
                        .rank = parts == base.parts
                                    ? wanted.place.rank
                                    : rankInList(list, risingOf(order.placed[stratum]), sibling)};
  }
  wanted.named = namedPlace(order, members, count);
}

// Takes the bounds and a mixing; answers its requests in one walk.
void walkForRequests(const SearchBounds &bounds, Mixing &m);

// Takes the order, a place and its slot among the sheets' exercises;
// returns the request kept there after step 4.
Request &keptAt(const Order &order, int64_t place, int64_t at);

// Takes the listing, the order, a run of sheets and where to keep them;
// keeps what the requests found, after step 4.
void exchangePairs(const Listing &listing, const Order &order, int64_t first, int64_t last,
                   KeptExercise *kept);

} // namespace

int64_t countStrata(const SearchBounds &bounds, SheetStratum *strata, int &count,
                    const Progress &progress) {
  int64_t total = countByFormula(bounds, progress);
  static Stratum found[kMaxStrata];
  count = listStrata(indexOf(bounds), everyExercise(), found, kMaxStrata);
  for (int i = 0; i < count; ++i)
    strata[i] = {
        .parts = found[i].parts, .partDistance = found[i].partDistance, .count = found[i].count};
  return total;
}

void gatherMixed(const SearchBounds &bounds, const Listing &listing, const PartsFilter &filter,
                 const Order &order, int64_t first, int64_t last, KeptExercise *kept,
                 const Progress &progress) {
  Mixing &m = mixing;
  m.pass = {.bounds = &bounds,
            .total = listing.whole,
            .number = 0,
            .nextReport = 0,
            .progress = &progress};
  m.filter = &filter;
  m.order = &order;
  clearStrata(m.table);
  for (int32_t i = 0; i < order.strata; ++i) {
    const PlacedStratum &s = order.placed[i];
    auto distance = static_cast<uint64_t>(s.partDistance * s.parts);
    int64_t key = static_cast<int64_t>(distance * distance << 7 | uint64_t(s.parts));
    int slot = findStratum(m.table, key);
    m.table.keys[slot] = key;
    m.table.values[slot] = i;
    m.ranks[i] = 0;
  }
  // The places of the sheets, and those paired with them.
  m.requestCount = 0;
  for (int64_t sheet = first; sheet <= last; ++sheet) {
    int64_t size = sheetSize(listing, sheet);
    for (int64_t position = 1; position <= size; ++position) {
      int64_t at = (sheet - first) * listing.perSheet + position - 1;
      int64_t place = (position - 1) * listing.sheets + sheet - 1;
      m.own[at] = request(m, place);
      int64_t pair = pairOf(order, place);
      m.paired[at] = pair < 0 ? -1 : request(m, pair);
    }
  }
  ListIndex &list = indexOf(bounds);
  const auto steps = static_cast<int64_t>(list.offsets.size());
  if (m.requestCount * kRankCost * steps * kPickCost < listing.whole) {
    int64_t wanted = 0;
    for (int64_t sheet = first; sheet <= last; ++sheet)
      wanted += sheetSize(listing, sheet);
    const int64_t whole = m.requestCount + wanted;
    for (int32_t i = 0; i < m.requestCount; ++i) {
      if (progress.report != nullptr)
        progress.report(i, whole, progress.context);
      answerByPicks(m, list, m.requests[i]);
    }
    // Only the requests kept are numbered: about half of them are not.
    int64_t done = m.requestCount;
    for (int64_t sheet = first; sheet <= last; ++sheet) {
      for (int64_t position = 1; position <= sheetSize(listing, sheet); ++position) {
        if (progress.report != nullptr)
          progress.report(done++, whole, progress.context);
        Request &chosen = keptAt(order, (position - 1) * listing.sheets + sheet - 1,
                                 (sheet - first) * listing.perSheet + position - 1);
        if (chosen.number == 0)
          chosen.number = numberOf(list, chosen.place.twin ? twinOf(chosen.base) : chosen.base);
      }
    }
  } else {
    walkForRequests(bounds, m);
  }
  exchangePairs(listing, order, first, last, kept);
}

namespace {

// Takes a mixing; answers its requests in one walk of the list.
void walkForRequests(const SearchBounds &bounds, Mixing &m) {
  for (int32_t i = 0; i < m.requestCount; ++i)
    m.sorted[i] = i;
  std::sort(m.sorted, m.sorted + m.requestCount, [](int32_t x, int32_t y) {
    const Place &p = mixing.requests[x].place, &q = mixing.requests[y].place;
    return p.stratum < q.stratum || (p.stratum == q.stratum && p.rank < q.rank);
  });
  std::fill(m.next, m.next + m.order->strata, m.requestCount);
  for (int32_t i = m.requestCount - 1; i >= 0; --i)
    m.next[m.requests[m.sorted[i]].place.stratum] = i;
  m.awaitedCount = 0;
  m.memberCount = 0;
  m.waitingCount = 0;
  searchNumbered(bounds, pickMixed, none, &m);
  endSegment(m);
}

Request &keptAt(const Order &order, int64_t place, int64_t at) {
  Request &own = mixing.requests[mixing.own[at]];
  if (mixing.paired[at] < 0)
    return own;
  Request &other = mixing.requests[mixing.paired[at]];
  if (own.named == place || other.named == pairOf(order, place))
    return other;
  return own;
}

// Takes the listing, the order, a run of sheets and where to keep them;
// keeps each exercise of the answered requests at its place, after step 4:
// a pair is exchanged when the group at either place names it.
void exchangePairs(const Listing &listing, const Order &order, int64_t first, int64_t last,
                   KeptExercise *kept) {
  for (int64_t sheet = first; sheet <= last; ++sheet) {
    int64_t size = sheetSize(listing, sheet);
    for (int64_t position = 1; position <= size; ++position) {
      int64_t at = (sheet - first) * listing.perSheet + position - 1;
      int64_t place = (position - 1) * listing.sheets + sheet - 1;
      const Request *chosen = &keptAt(order, place, at);
      kept[at] = {.number = chosen->number,
                  .candidate = chosen->place.twin ? twinOf(chosen->base) : chosen->base};
    }
  }
}

} // namespace
