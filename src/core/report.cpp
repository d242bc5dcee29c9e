// SPDX-License-Identifier: MIT
#include "report.h"

#include "numbers.h"
#include "points.h"

#include <algorithm>

namespace {

// "Die Strecke zwischen A(%.0f | %.0f | %.0f) und B(%.0f | %.0f | %.0f)\n"
constexpr std::string_view kSegmentStart = "Die Strecke zwischen A(";
constexpr std::string_view kSegmentMiddle = ") und B(";
constexpr std::string_view kSegmentEnd = ")\n";
// "wird in %d gleiche Teile geteilt. Die Teilpunkte sind: \n"
constexpr std::string_view kPartsStart = "wird in ";
constexpr std::string_view kPartsEnd = " gleiche Teile geteilt. Die Teilpunkte sind: \n";
// "P%d(%.0f|%.0f|%.0f) " for each point
constexpr std::string_view kPointAfter = " ";
// "\nDer Abstand zwischen A und B ist: %.0f\n"
constexpr std::string_view kDistanceStart = "\nDer Abstand zwischen A und B ist: ";
// "Der Abstand zwischen den Teilpunkte betraegt:%.0f\n"
constexpr std::string_view kPartDistanceStart = "Der Abstand zwischen den Teilpunkte betraegt:";
constexpr std::string_view kLineEnd = "\n";

// Room for any one line piece below: six numbers and their texts.
constexpr size_t kPieceRoom = 6 * kMaxNumberText + 128;
static_assert(kPointRoom <= kPieceRoom);

} // namespace

void printExercise(const Exercise &exercise, Output &out) {
  char *p = reserveOutput(out, kPieceRoom);
  p = put(p, kSegmentStart);
  p = putGivenCoordinates(p, exercise.a);
  p = put(p, kSegmentMiddle);
  p = putGivenCoordinates(p, exercise.b);
  p = put(p, kSegmentEnd);
  p = put(p, kPartsStart);
  p = putInteger(p, exercise.parts);
  p = put(p, kPartsEnd);
  out.used = p - out.buffer;
  const DivisionPointTable &points = exercise.points;
  int last = std::min(exercise.parts, kDivisionPointCapacity - 1);
  for (int k = 0; k <= last; ++k) {
    p = reserveOutput(out, kPieceRoom);
    p = putDivisionPoint(p, k, {points.x[k], points.y[k], points.z[k]});
    p = put(p, kPointAfter);
    out.used = p - out.buffer;
  }
  p = reserveOutput(out, kPieceRoom);
  p = put(p, kDistanceStart);
  p = putRounded(p, exercise.distance);
  p = put(p, kLineEnd);
  p = put(p, kPartDistanceStart);
  p = putRounded(p, exercise.partDistance);
  p = put(p, kLineEnd);
  out.used = p - out.buffer;
}
