// SPDX-License-Identifier: MIT
#include "points.h"

namespace {

// The gaps need static storage because putPoint3 takes its gap as a reference template argument.
constexpr std::string_view kGivenGap = " | ";
constexpr std::string_view kPointStart = "P";
constexpr std::string_view kPointOpen = "(";
constexpr std::string_view kPointGap = "|";
constexpr std::string_view kPointClose = ")";

// Takes where to write and a point; writes its coordinates with gap
// between them and returns the end.
template <const std::string_view &gap> char *putPoint3(char *p, const Point3 &point) {
  // Small numbers copy four bytes whatever their length, so pieces must be written left to right,
  // each overwriting the spill before it.
  p = putRounded(p, point.x);
  p = put(p, gap);
  p = putRounded(p, point.y);
  p = put(p, gap);
  return putRounded(p, point.z);
}

} // namespace

char *putGivenCoordinates(char *p, const Point3 &point) {
  return putPoint3<kGivenGap>(p, point);
}

char *putDivisionPoint(char *p, int k, const Point3 &point) {
  p = put(p, kPointStart);
  p = putInteger(p, k);
  p = put(p, kPointOpen);
  p = putPoint3<kPointGap>(p, point);
  return put(p, kPointClose);
}

void writeInteger(Output &out, int64_t value) {
  // Reserving may flush and reset used, so the new fill level is measured from the buffer's start,
  // not added to an earlier value.
  char *p = reserveOutput(out, kMaxNumberText);
  out.used = putInteger(p, value) - out.buffer;
}

void writeGermanCount(Output &out, int64_t count) {
  char *p = reserveOutput(out, kMaxNumberText);
  out.used = putGermanCount(p, count) - out.buffer;
}

void writeGivenValue(Output &out, double value) {
  char *p = reserveOutput(out, kMaxNumberText);
  out.used = putRounded(p, value) - out.buffer;
}

void writeGivenCoordinates(Output &out, const Point3 &point) {
  // Room for the whole point is claimed once, as a flush midway would leave p stale.
  char *p = reserveOutput(out, kPointRoom);
  out.used = putGivenCoordinates(p, point) - out.buffer;
}

// k must lie within 0 to exercise.parts: evaluateCandidate fills just those entries, and only for
// a candidate it accepts.
void writeDivisionPoint(Output &out, int k, const Exercise &exercise) {
  const DivisionPointTable &points = exercise.points;
  char *p = reserveOutput(out, kPointRoom);
  out.used = putDivisionPoint(p, k, {points.x[k], points.y[k], points.z[k]}) - out.buffer;
}
