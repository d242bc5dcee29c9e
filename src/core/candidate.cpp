// SPDX-License-Identifier: MIT
// Deciding one candidate: its step, its distances and its division points,
// and whether all of them are whole with six different coordinates.
#include "search.h"

#include "squares.h"

#include <cmath>

bool isWholeNumber(double value) {
  // Only a value whose truncation fits into int32_t is converted.
  if (!(value > -2147483649.0 && value < 2147483648.0))
    return false;
  return static_cast<double>(static_cast<int32_t>(value)) == value;
}

namespace {

// Takes A and B; stores the length of AB in distance and returns whether it
// is a whole number that fits into int32_t. With whole coordinates the
// decision is exact: the sum of squares in integers and its integer root.
// In doubles that sum is exact only below 2^53, and a root that rounds to a
// whole number would pass for one.
bool measureDistance(const Point3 &a, const Point3 &b, double &distance) {
  double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  if (!isWholeNumber(dx) || !isWholeNumber(dy) || !isWholeNumber(dz)) {
    distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    return isWholeNumber(distance);
  }
  // Each square is at most 2^62, so the sum fits.
  auto square = [](double d) {
    auto magnitude = static_cast<uint64_t>(std::fabs(d));
    return magnitude * magnitude;
  };
  uint64_t sum = square(dx) + square(dy) + square(dz);
  uint64_t root = integerSquareRoot(sum);
  if (root * root != sum) {
    distance = std::sqrt(static_cast<double>(sum));
    return false;
  }
  distance = static_cast<double>(root);
  return root <= kMaxRoot;
}

// Takes the six coordinates of A and B; returns whether no value occurs twice.
bool allDifferent(const Point3 &a, const Point3 &b) {
  return a.x != a.y && a.x != a.z && a.x != b.x && a.x != b.y && a.x != b.z && a.y != a.z &&
         a.y != b.x && a.y != b.y && a.y != b.z && a.z != b.x && a.z != b.y && a.z != b.z &&
         b.x != b.y && b.x != b.z && b.y != b.z;
}

} // namespace

bool evaluateCandidate(const Candidate &candidate, Exercise &exercise) {
  const Point3 &a = candidate.a, &b = candidate.b;
  exercise.a = a;
  exercise.b = b;
  exercise.parts = candidate.parts;
  if (candidate.parts < kMinParts || candidate.parts >= kDivisionPointCapacity)
    return false;
  const double parts = candidate.parts;
  Point3 &step = exercise.step;
  step = {(b.x - a.x) / parts, (b.y - a.y) / parts, (b.z - a.z) / parts};
  bool wholeDistance = measureDistance(a, b, exercise.distance);
  exercise.partDistance = exercise.distance / parts;
  if (!wholeDistance || !isWholeNumber(exercise.partDistance) || !isWholeNumber(step.x) ||
      !isWholeNumber(step.y) || !isWholeNumber(step.z) || !allDifferent(a, b))
    return false;
  DivisionPointTable &points = exercise.points;
  for (int k = 0; k <= candidate.parts; ++k) {
    points.x[k] = k * step.x + a.x;
    points.y[k] = k * step.y + a.y;
    points.z[k] = k * step.z + a.z;
  }
  return true;
}
