// SPDX-License-Identifier: MIT
// The list by formula alone: prepares the index of the bounds, counts N and
// picks the exercises of one sheet of K (sheet 7, or the last if fewer),
// then those of sheets 1 to 30 in the list's order, and numbers in the
// whole list 30 exercises picked in strata spread over the list, as the
// mixed order asks; prints each step's processor time. No process start-up,
// no output.
//
//   bench-list LOWER UPPER K
#include "list_index.h"
#include "listing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Takes nothing; returns this process's processor time in seconds.
double processorSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// Room for the strata, and the exercises to number.
constexpr int kStrataRoom = 20000;
constexpr int kNumbered = 30;

} // namespace

// Takes the arguments above; prints N and the times.
int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s LOWER UPPER K\n", argv[0]);
    return 2;
  }
  const SearchBounds bounds{.lower = static_cast<int32_t>(std::atoll(argv[1])),
                            .upper = static_cast<int32_t>(std::atoll(argv[2]))};
  const auto perSheet = static_cast<int32_t>(std::atoll(argv[3]));
  static ListIndex index;
  double start = processorSeconds();
  prepareList(bounds, index);
  double prepared = processorSeconds();
  const int64_t total = countList(index, everyExercise());
  double counted = processorSeconds();
  if (total == 0) {
    std::printf("no exercise\n");
    return 0;
  }
  const Listing listing = makeListing(total, perSheet, total);
  const int64_t sheet = listing.sheets < 7 ? listing.sheets : 7;
  const int64_t size = sheetSize(listing, sheet);
  for (int64_t position = 1; position <= size; ++position)
    pickExercise(index, everyExercise(), sheet + (position - 1) * listing.sheets);
  double picked = processorSeconds();
  const int64_t last = std::min<int64_t>(30, listing.sheets);
  int64_t classSet = 0;
  for (int64_t each = 1; each <= last; ++each) {
    for (int64_t position = 1; position <= sheetSize(listing, each); ++position, ++classSet)
      pickExercise(index, everyExercise(), each + (position - 1) * listing.sheets);
  }
  double pickedSet = processorSeconds();
  // Exercises of strata spread over the list, rising, as the mixed order
  // picks them; then their numbers.
  static Stratum strata[kStrataRoom];
  const int count = listStrata(index, everyExercise(), strata, kStrataRoom);
  Candidate chosen[kNumbered];
  for (int k = 0; k < kNumbered; ++k) {
    const Stratum &stratum = strata[static_cast<int64_t>(k) * count / kNumbered];
    ListFilter rising = everyExercise();
    for (int32_t parts = 0; parts < kDivisionPointCapacity; ++parts)
      rising.parts[parts] = parts == stratum.parts;
    rising.partDistance = stratum.partDistance;
    rising.direction = kRising;
    chosen[k] = pickExercise(index, rising, 1 + (stratum.count / 2 - 1) * k / kNumbered);
  }
  double beforeNumbers = processorSeconds();
  for (const Candidate &candidate : chosen)
    numberOf(index, candidate);
  double numbered = processorSeconds();
  std::printf("N = %lld, %zu steps: prepared in %.4f s, counted in %.4f s, %lld picks in %.4f s "
              "(the first with the plane), %lld of sheets 1 to %lld in %.4f s, %d numbers in "
              "%.4f s (processor time)\n",
              static_cast<long long>(total), index.offsets.size(), prepared - start,
              counted - prepared, static_cast<long long>(size), picked - counted,
              static_cast<long long>(classSet), static_cast<long long>(last), pickedSet - picked,
              kNumbered, numbered - beforeNumbers);
  return 0;
}
