// SPDX-License-Identifier: MIT
// The search alone: runs one complete search in this process with a handler
// that only counts, and prints the count and the processor time it took.
// Built twice, around the program's search and around the seven literal
// loops, it compares the two searches without process start-up or output.
//
//   bench-walk LOWER UPPER
#include "search.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Takes an exercise and a count; counts it.
void count(const Exercise &, void *context) {
  ++*static_cast<long long *>(context);
}

// Takes nothing; returns this process's processor time in seconds.
double processorSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

} // namespace

// Takes the arguments above; prints the count and the time.
int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LOWER UPPER\n", argv[0]);
    return 2;
  }
  SearchBounds bounds;
  bounds.lower = static_cast<int32_t>(std::atoll(argv[1]));
  bounds.upper = static_cast<int32_t>(std::atoll(argv[2]));
  long long exercises = 0;
  double start = processorSeconds();
  searchExercises(bounds, count, &exercises);
  std::printf("%lld exercises in %.4f s processor time\n", exercises, processorSeconds() - start);
  return 0;
}
