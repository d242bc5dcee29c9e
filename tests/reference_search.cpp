// SPDX-License-Identifier: MIT
#include "reference_search.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes the differences of A and B; returns whether their length is whole.
bool hasWholeLength(double dx, double dy, double dz) {
  // Below 2^53 the sum, the rounded root and its square are exact doubles.
  double sum = dx * dx + dy * dy + dz * dz;
  if (sum < 9007199254740992.0) {
    double root = std::round(std::sqrt(sum));
    return root * root == sum;
  }
  using u128 = unsigned __int128;
  // The sign goes first, because converting a negative double to an unsigned type is undefined.
  auto square = [](double d) {
    return static_cast<u128>(std::fabs(d)) * static_cast<u128>(std::fabs(d));
  };
  u128 exact = square(dx) + square(dy) + square(dz);
  // The floating-point root may be rounded, so its neighbours are tried in exact integers too. A
  // root of 0 starts at 0, as subtracting 1 would wrap round.
  auto root = static_cast<u128>(std::sqrt(static_cast<long double>(exact)));
  for (u128 r = root > 0 ? root - 1 : 0; r <= root + 1; ++r) {
    if (r * r == exact)
      return true;
  }
  return false;
}

} // namespace

void searchEveryCandidate(const SearchBounds &bounds, ExerciseHandler handler, void *context) {
  const double lower = bounds.lower, upper = bounds.upper;
  const int32_t firstPart = std::max(bounds.lower, kMinParts);
  // One object serves every call, so a handler that keeps an exercise must copy it before
  // returning.
  Exercise exercise;
  for (double ax = lower; ax <= upper; ax += 1.0)
    for (double ay = lower; ay <= upper; ay += 1.0)
      for (double az = lower; az <= upper; az += 1.0) {
        if (ax == ay || ax == az || ay == az)
          continue;
        for (double bx = lower; bx <= upper; bx += 1.0) {
          if (bx == ax || bx == ay || bx == az)
            continue;
          for (double by = lower; by <= upper; by += 1.0) {
            if (by == ax || by == ay || by == az || by == bx)
              continue;
            for (double bz = lower; bz <= upper; bz += 1.0) {
              // From (-5, -4, -3) to (-2, 2, 3) the differences 3, 6 and 6 give 81, a whole length
              // of 9. The checks above keep each difference from being 0.
              if (!hasWholeLength(bx - ax, by - ay, bz - az))
                continue;
              // The 64-bit counter can step past the largest 32-bit upper bound and end the loop.
              // If upper lies below firstPart, the loop does not run.
              for (int64_t n = firstPart; n <= bounds.upper; ++n) {
                Candidate candidate{{ax, ay, az}, {bx, by, bz}, static_cast<int32_t>(n)};
                if (evaluateCandidate(candidate, exercise))
                  handler(exercise, context);
              }
            }
          }
        }
      }
}
