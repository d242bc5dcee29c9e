// SPDX-License-Identifier: MIT
#include "mixed_order.h"

#include "squares.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Takes the distance of two places and T; returns whether they lie on
// sheets at least two apart, however they fall.
bool twoApart(int64_t distance, int64_t sheets) {
  int64_t residue = distance % sheets;
  return residue >= 2 && residue <= sheets - 2;
}

// Takes the distance of two places and T; returns whether they lie on
// different sheets.
bool apart(int64_t distance, int64_t sheets) {
  return distance % sheets != 0;
}

// Takes h and T; returns rho: the first that puts twins two sheets apart,
// else on different sheets, else 0. Twin distances are h - rho, and
// 2h - rho where rho > 0.
int64_t chooseRotation(int64_t half, int64_t sheets) {
  int64_t tries = half < sheets + 2 ? half : sheets + 2;
  for (bool (*fits)(int64_t, int64_t) : {twoApart, apart})
    for (int64_t rotation = 0; rotation < tries; ++rotation)
      if (fits(half - rotation, sheets) && (rotation == 0 || fits(2 * half - rotation, sheets)))
        return rotation;
  return 0;
}

// Takes the order and two places; returns whether their sheets are one or
// neighbours.
bool nearby(const Order &order, int64_t p, int64_t q) {
  int64_t difference = p % order.sheets - q % order.sheets;
  return difference >= -1 && difference <= 1;
}

// Takes the order, a group's places and how many; returns whether two of
// them are close.
bool troubled(const Order &order, const int64_t *places, int count) {
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (nearby(order, places[i], places[j]))
        return true;
  return false;
}

// The most places of one segment's group: a pair for each n.
constexpr int kMaxGroup = 2 * kMaxGroupMembers;

} // namespace

void planOrder(Order &order, const SheetStratum *strata, int count, int64_t sheets) {
  order.sheets = sheets;
  order.strata = count;
  int64_t start = 0;
  for (int i = 0; i < count; ++i) {
    int64_t half = strata[i].count / 2;
    order.placed[i] = {.parts = strata[i].parts,
                       .partDistance = strata[i].partDistance,
                       .start = start,
                       .half = half,
                       .scramble = makeScramble(half),
                       .rotation = chooseRotation(half, sheets)};
    start += strata[i].count;
  }
  order.total = start;
}

int32_t stratumOf(const Order &order, int32_t parts, int64_t partDistance) {
  int32_t low = 0, high = order.strata;
  while (low < high) {
    int32_t middle = (low + high) / 2;
    const PlacedStratum &s = order.placed[middle];
    if (s.parts < parts || (s.parts == parts && s.partDistance < partDistance))
      low = middle + 1;
    else
      high = middle;
  }
  if (low == order.strata || order.placed[low].parts != parts ||
      order.placed[low].partDistance != partDistance)
    return -1;
  return low;
}

Place placeAt(const Order &order, int64_t place) {
  // The last stratum that starts at or before the place.
  int32_t low = 0, high = order.strata - 1;
  while (low < high) {
    int32_t middle = (low + high + 1) / 2;
    if (order.placed[middle].start <= place)
      low = middle;
    else
      high = middle - 1;
  }
  const PlacedStratum &s = order.placed[low];
  int64_t offset = place - s.start;
  bool twin = offset >= s.half;
  if (twin)
    offset = (offset - s.half + s.rotation) % s.half;
  return {.stratum = low, .rank = rankAt(s.scramble, offset), .twin = twin};
}

int64_t placeOf(const Order &order, int32_t stratum, int64_t rank, bool twin) {
  const PlacedStratum &s = order.placed[stratum];
  int64_t offset = offsetOf(s.scramble, rank);
  if (!twin)
    return s.start + offset;
  return s.start + s.half + (offset - s.rotation + s.half) % s.half;
}

int64_t pairOf(const Order &order, int64_t place) {
  Place at = placeAt(order, place);
  const PlacedStratum &s = order.placed[at.stratum];
  int64_t offset = place - s.start;
  int64_t paired = offset % 8 < 4 ? offset + 4 : offset - 4;
  int64_t first = paired < offset ? paired : offset;
  if (first + 4 >= 2 * s.half)
    return -1;
  return s.start + paired;
}

int64_t namedPlace(const Order &order, const GroupMember *members, int count) {
  int64_t places[kMaxGroup];
  int size = 0;
  for (int i = 0; i < count && size + 2 <= kMaxGroup; ++i) {
    places[size++] = placeOf(order, members[i].stratum, members[i].rank, false);
    places[size++] = placeOf(order, members[i].stratum, members[i].rank, true);
  }
  if (!troubled(order, places, size))
    return -1;
  // Each place in ascending order, as if exchanged with its pair.
  int64_t last = -1;
  for (int tried = 0; tried < size; ++tried) {
    int chosen = -1;
    for (int i = 0; i < size; ++i)
      if (places[i] > last && (chosen < 0 || places[i] < places[chosen]))
        chosen = i;
    last = places[chosen];
    int64_t paired = pairOf(order, last);
    if (paired < 0)
      continue;
    places[chosen] = paired;
    bool fixed = !troubled(order, places, size);
    places[chosen] = last;
    if (fixed)
      return last;
  }
  return -1;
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
  return comesBefore(awaitedTwin(y), awaitedTwin(x));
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
    while (mixing.awaitedCount > 0 && !comesBefore(candidate, awaitedTwin(mixing.awaited[0]))) {
      int32_t soonest = mixing.awaited[0];
      if (!comesBefore(awaitedTwin(soonest), candidate))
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

// Takes a mixing, the index and a request; answers it by picks: the
// exercise of its rank and the place its segment's group names (the ranks
// of the group counted by formula), as the walk would. Its number waits
// until it is kept.
void answerByPicks(Mixing &m, ListIndex &list, Request &wanted) {
  const Order &order = *m.order;
  wanted.base = pickExercise(list,
                             risingFilter(order.placed[wanted.place.stratum].parts,
                                          order.placed[wanted.place.stratum].partDistance),
                             wanted.place.rank);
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
                        .rank =
                            parts == base.parts
                                ? wanted.place.rank
                                : rankInList(list, risingFilter(parts, distance / parts), sibling)};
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
  ListIndex &list = preparedIndex(bounds);
  // Each request costs about a number in the whole list (of those kept:
  // about half) and picks and ranks in strata, of few steps each.
  if (costOfCalls(list, m.requestCount) < listing.whole) {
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
  searchNumbered(bounds, pickMixed, decideNone, &m);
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

namespace {

// The plan: the bounds, the part counts kept and the sequence.
SearchBounds plannedBounds;
PartsFilter plannedParts;
Order planned;

// Takes the list's counts and K; plans the sequence over the strata kept
// and returns the listing of their exercises.
Listing plan(const ListCounts &counts, int32_t perSheet) {
  Listing listing = makeListing(counts.kept, perSheet, counts.whole);
  plannedBounds = counts.bounds;
  plannedParts = counts.parts;
  planOrder(planned, counts.strata, counts.count, listing.sheets);
  return listing;
}

// Takes the listing and a run of sheets; gathers them in the mixed order.
void gather(const Listing &listing, int64_t first, int64_t last, KeptExercise *kept,
            const Progress &progress) {
  gatherMixed(plannedBounds, listing, plannedParts, planned, first, last, kept, progress);
}

} // namespace

const OrderRule kMixedRule = {.plan = plan, .gather = gather};
