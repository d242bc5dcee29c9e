// SPDX-License-Identifier: MIT
#include "report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// "Die Strecke zwischen A(%.0f | %.0f | %.0f) und B(%.0f | %.0f | %.0f)\n"
constexpr std::string_view kSegmentStart = "Die Strecke zwischen A(";
constexpr std::string_view kSegmentGap = " | ";
constexpr std::string_view kSegmentMiddle = ") und B(";
constexpr std::string_view kSegmentEnd = ")\n";
// "wird in %d gleiche Teile geteilt. Die Teilpunkte sind: \n"
constexpr std::string_view kPartsStart = "wird in ";
constexpr std::string_view kPartsEnd = " gleiche Teile geteilt. Die Teilpunkte sind: \n";
// "P%d(%.0f|%.0f|%.0f) " for each point
constexpr std::string_view kPointStart = "P";
constexpr std::string_view kPointOpen = "(";
constexpr std::string_view kPointGap = "|";
constexpr std::string_view kPointEnd = ") ";
// "\nDer Abstand zwischen A und B ist: %.0f\n"
constexpr std::string_view kDistanceStart = "\nDer Abstand zwischen A und B ist: ";
// "Der Abstand zwischen den Teilpunkte betraegt:%.0f\n"
constexpr std::string_view kPartDistanceStart = "Der Abstand zwischen den Teilpunkte betraegt:";
constexpr std::string_view kLineEnd = "\n";

// "%.0f" of any double fits: 309 digits, a sign and the terminating NUL.
constexpr size_t kMaxNumberText = 320;
// Room for any one line piece below: six numbers and their texts.
constexpr size_t kPieceRoom = 6 * kMaxNumberText + 128;

// Takes where to write and a text; copies it there and returns its end.
char *put(char *p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

// Whole numbers from -999 to 999, the coordinates of all bounds up to
// -100..100, are copied from a table as four bytes; the bytes past the
// number are overwritten by what follows it.
constexpr int kTabled = 999;
struct NumberText {
  char text[4];
  int size;
};
constexpr auto kNumberTexts = [] {
  std::array<NumberText, 2 * kTabled + 1> table{};
  for (int value = -kTabled; value <= kTabled; ++value) {
    NumberText &entry = table[value + kTabled];
    char digits[4];
    int count = 0;
    for (int rest = value < 0 ? -value : value; count == 0 || rest != 0; rest /= 10)
      digits[count++] = static_cast<char>('0' + rest % 10);
    if (value < 0)
      entry.text[entry.size++] = '-';
    while (count > 0)
      entry.text[entry.size++] = digits[--count];
  }
  return table;
}();

// Takes where to write and a number; writes it as "%d" does and returns
// the end.
char *putInteger(char *p, int64_t value) {
  if (value < -kTabled || value > kTabled)
    return std::to_chars(p, p + kMaxNumberText, value).ptr;
  const NumberText &entry = kNumberTexts[value + kTabled];
  std::memcpy(p, entry.text, sizeof entry.text);
  return p + entry.size;
}

// Takes where to write and a double; writes it as "%.0f" does and returns
// the end. Kept out of line: no accepted exercise needs it.
[[gnu::cold, gnu::noinline]] char *putRoundedByPrintf(char *p, double value) {
  return p + std::snprintf(p, kMaxNumberText, "%.0f", value);
}

// Takes a double; writes it as "%.0f" does. Whole values, which are all an
// accepted exercise holds, take the fast integer path.
char *putRounded(char *p, double value) {
  constexpr double kExactLimit = 9007199254740992.0; // 2^53
  if (std::fabs(value) < kExactLimit) {
    auto whole = static_cast<int64_t>(value);
    if (static_cast<double>(whole) == value && !(whole == 0 && std::signbit(value)))
      return putInteger(p, whole);
  }
  return putRoundedByPrintf(p, value);
}

// Takes where to write and a point; writes its coordinates with gap
// between them and returns the end.
template <const std::string_view &gap> char *putPoint3(char *p, const Point3 &point) {
  p = putRounded(p, point.x);
  p = put(p, gap);
  p = putRounded(p, point.y);
  p = put(p, gap);
  return putRounded(p, point.z);
}

} // namespace

void printExercise(const Exercise &exercise, Output &out) {
  char *p = reserveOutput(out, kPieceRoom);
  p = put(p, kSegmentStart);
  p = putPoint3<kSegmentGap>(p, exercise.a);
  p = put(p, kSegmentMiddle);
  p = putPoint3<kSegmentGap>(p, exercise.b);
  p = put(p, kSegmentEnd);
  p = put(p, kPartsStart);
  p = putInteger(p, exercise.parts);
  p = put(p, kPartsEnd);
  out.used = p - out.buffer;
  const DivisionPointTable &points = exercise.points;
  int last = std::min(exercise.parts, kDivisionPointCapacity - 1);
  for (int k = 0; k <= last; ++k) {
    p = reserveOutput(out, kPieceRoom);
    p = put(p, kPointStart);
    p = putInteger(p, k);
    p = put(p, kPointOpen);
    p = putPoint3<kPointGap>(p, {points.x[k], points.y[k], points.z[k]});
    p = put(p, kPointEnd);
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
