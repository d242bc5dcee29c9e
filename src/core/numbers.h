// SPDX-License-Identifier: MIT
// Numbers as the programs write them: whole numbers as "%d" does, doubles
// as "%.0f" does, both straight into a buffer; and counts in German, with
// a point between groups of three digits ("4.896").
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

// "%.0f" of any double fits: 309 digits, a sign and the terminating NUL.
constexpr size_t kMaxNumberText = 320;
// Any int64_t fits, as "%d" or in German: 19 digits, 6 points, a sign.
constexpr size_t kMaxIntegerText = 32;

// Takes where to write and a text; copies it there and returns its end.
inline char *put(char *p, std::string_view text) {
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
inline constexpr auto kNumberTexts = [] {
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
inline char *putInteger(char *p, int64_t value) {
  if (value < -kTabled || value > kTabled)
    return std::to_chars(p, p + kMaxIntegerText, value).ptr;
  const NumberText &entry = kNumberTexts[value + kTabled];
  std::memcpy(p, entry.text, sizeof entry.text);
  return p + entry.size;
}

// Takes where to write and a double; writes it as "%.0f" does and returns
// the end. Kept out of line: no accepted exercise needs it.
[[gnu::cold, gnu::noinline]] inline char *putRoundedByPrintf(char *p, double value) {
  return p + std::snprintf(p, kMaxNumberText, "%.0f", value);
}

// Takes where to write and a double; writes it as "%.0f" does and returns
// the end. Whole values, which are all an accepted exercise holds, take
// the fast integer path.
inline char *putRounded(char *p, double value) {
  constexpr double kExactLimit = 9007199254740992.0; // 2^53
  if (std::fabs(value) < kExactLimit) {
    auto whole = static_cast<int64_t>(value);
    if (static_cast<double>(whole) == value && !(whole == 0 && std::signbit(value)))
      return putInteger(p, whole);
  }
  return putRoundedByPrintf(p, value);
}

// Takes where to write and a count of at least 0; writes it as German
// writes counts, with a point between groups of three digits ("4.896",
// "23.747.424"), and returns the end.
char *putGermanCount(char *p, int64_t count);
