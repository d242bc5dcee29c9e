// SPDX-License-Identifier: MIT
// The list by formula alone: prepares the index of the bounds, counts N and
// picks the exercises of one sheet of K (sheet 7, or the last if fewer),
// and prints each step's processor time. No process start-up, no output.
//
//   bench-list LOWER UPPER K
#include "list_index.h"
#include "listing.h"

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
  std::printf("N = %lld, %zu steps: prepared in %.4f s, counted in %.4f s, %lld picks in %.4f s "
              "(processor time)\n",
              static_cast<long long>(total), index.offsets.size(), prepared - start,
              counted - prepared, static_cast<long long>(size), picked - counted);
  return 0;
}
