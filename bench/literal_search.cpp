// SPDX-License-Identifier: MIT
// The search as it reads at its plainest: seven nested loops over every
// candidate, each decided by evaluateCandidate. The benchmark builds the
// program with this search as the yardstick for the one it ships with.
#include "search.h"

#include <cstdint>

namespace {

// The one exercise every candidate is written into.
Exercise exercise;

} // namespace

// Takes the bounds, a handler and its context; tries every candidate in the
// order A.x, A.y, A.z, B.x, B.y, B.z, n and calls the handler for each one
// that evaluateCandidate accepts. Coordinates are doubles stepped by 1.0;
// n runs from the lower to the upper bound, and an n below 2 is passed over.
void searchExercises(const SearchBounds &bounds, ExerciseHandler handler, void *context) {
  const double lower = bounds.lower, upper = bounds.upper;
  for (double ax = lower; ax <= upper; ax += 1.0) {
    for (double ay = lower; ay <= upper; ay += 1.0) {
      for (double az = lower; az <= upper; az += 1.0) {
        for (double bx = lower; bx <= upper; bx += 1.0) {
          for (double by = lower; by <= upper; by += 1.0) {
            for (double bz = lower; bz <= upper; bz += 1.0) {
              for (int64_t n = bounds.lower; n <= bounds.upper; ++n) {
                if (n < kMinParts)
                  continue;
                Candidate candidate{{ax, ay, az}, {bx, by, bz}, static_cast<int32_t>(n)};
                if (evaluateCandidate(candidate, exercise))
                  handler(exercise, context);
              }
            }
          }
        }
      }
    }
  }
}
