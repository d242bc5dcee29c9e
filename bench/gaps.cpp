// SPDX-License-Identifier: MIT
// Whether the search has a dead stretch: runs it in this process with the
// given bounds and measures the longest time between two exercises handed
// on (and before the first), over the first COUNT exercises. The time is
// taken twice: as this thread's processor time, which is the search's own
// work, and as wall time, which also holds what other processes took.
//
//   bench-gaps LOWER UPPER COUNT
#include "search.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

// What the handler keeps between exercises; times in nanoseconds.
struct Watch {
  long long startCpu;
  long long startWall;
  long long lastCpu;
  long long lastWall;
  long long longestCpu;
  long long longestWall;
  long long seen;
  long long wanted;
  long long longestAt; // the exercise that ended the longest processor gap
  Exercise after;      // that exercise
};

// Takes a clock; returns its time in nanoseconds.
long long now(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Takes the watch; prints what it measured.
void report(const Watch &watch) {
  double cpu = (watch.lastCpu - watch.startCpu) / 1e9;
  double wall = (watch.lastWall - watch.startWall) / 1e9;
  std::printf("%lld exercises in %.3f s processor time (%.3f s wall); longest gap %.3f ms "
              "processor time (%.3f ms wall), before exercise %lld: "
              "A(%.0f|%.0f|%.0f) B(%.0f|%.0f|%.0f) n=%d\n",
              watch.seen, cpu, wall, watch.longestCpu / 1e6, watch.longestWall / 1e6,
              watch.longestAt, watch.after.a.x, watch.after.a.y, watch.after.a.z, watch.after.b.x,
              watch.after.b.y, watch.after.b.z, watch.after.parts);
  std::fflush(stdout);
}

// Takes the watch; notes the time since the last exercise and returns
// whether it is the longest so far.
bool lap(Watch &watch) {
  long long cpu = now(CLOCK_THREAD_CPUTIME_ID), wall = now(CLOCK_MONOTONIC);
  bool longest = cpu - watch.lastCpu > watch.longestCpu;
  if (longest) {
    watch.longestCpu = cpu - watch.lastCpu;
    watch.longestAt = watch.seen + 1;
  }
  if (wall - watch.lastWall > watch.longestWall)
    watch.longestWall = wall - watch.lastWall;
  watch.lastCpu = cpu;
  watch.lastWall = wall;
  return longest;
}

// Takes an exercise and the watch; times it, and ends the process once the
// wanted count is reached.
void time(const Exercise &exercise, void *context) {
  Watch &watch = *static_cast<Watch *>(context);
  if (lap(watch))
    watch.after = exercise;
  ++watch.seen;
  if (watch.seen == watch.wanted) {
    report(watch);
    _exit(0);
  }
}

// The watch is as large as an exercise: keep it off the stack.
Watch watch;

} // namespace

// Takes the arguments above; prints the count, the times and the longest gap.
int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s LOWER UPPER COUNT\n", argv[0]);
    return 2;
  }
  SearchBounds bounds;
  bounds.lower = static_cast<int32_t>(std::atoll(argv[1]));
  bounds.upper = static_cast<int32_t>(std::atoll(argv[2]));
  watch.wanted = std::atoll(argv[3]);
  watch.startCpu = watch.lastCpu = now(CLOCK_THREAD_CPUTIME_ID);
  watch.startWall = watch.lastWall = now(CLOCK_MONOTONIC);
  searchExercises(bounds, time, &watch);
  // Fewer exercises than wanted: the stretch after the last one counts too.
  if (lap(watch))
    watch.after = Exercise{};
  std::printf("complete walk: ");
  report(watch);
  return 0;
}
