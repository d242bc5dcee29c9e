// SPDX-License-Identifier: MIT
// Fuzz target for aufgaben-blatt's command line. The bytes are its
// arguments, parted by NUL bytes. They are read as the program reads them,
// and what it makes of them is checked: a choice to write has its bounds
// the right way round and within their range, K from 1 to 100, its sheets
// from 1 up, and texts of the head that a plain model of the rule takes
// (valid UTF-8 of at most 80 characters, no control character, no line
// break, nothing that changes the direction of writing); a refusal ends
// with the hint to ask for help. The first argument is also read as a
// Kennung on its own: a code read is written again and read back to the
// same. Any difference stops the run.
#include "head_texts.h"
#include "options.h"
#include "sheet_code.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int kMostArguments = 24;

// Takes a condition; stops the run where it does not hold.
void require(bool condition) {
  if (!condition)
    abort();
}

// Takes a text; returns whether the plain model takes it for the head:
// each character one of UTF-8's well-formed sequences (by their lead
// byte's range and the range of the byte after it), none of C0, DEL, C1,
// U+2028, U+2029, U+202A to U+202E or U+2066 to U+2069, 1 to 80 of them.
bool modelTakes(std::string_view text) {
  size_t characters = 0;
  for (size_t at = 0; at < text.size(); ++characters) {
    auto byte = [&](size_t i) { return i < text.size() ? static_cast<uint8_t>(text[i]) : 0; };
    const uint8_t lead = byte(at);
    if (lead < 0x20 || lead == 0x7F)
      return false;
    if (lead < 0x80) {
      ++at;
      continue;
    }
    size_t size = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
    if (size == 0)
      return false;
    const uint8_t second = byte(at + 1);
    const uint8_t least = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const uint8_t most = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < least || second > most)
      return false;
    for (size_t i = 2; i < size; ++i)
      if ((byte(at + i) & 0xC0) != 0x80)
        return false;
    if (lead == 0xC2 && second <= 0x9F)
      return false; // C1, NEL among them
    if (lead == 0xE2 && second == 0x80 && byte(at + 2) >= 0xA8 && byte(at + 2) <= 0xAE)
      return false; // U+2028 to U+202E
    if (lead == 0xE2 && second == 0x81 && byte(at + 2) >= 0xA6 && byte(at + 2) <= 0xA9)
      return false; // U+2066 to U+2069
    at += size;
  }
  return characters >= 1 && characters <= kMaxHeadCharacters;
}

// Takes two codes read; returns whether they hold the same.
bool same(const SheetCode &x, const SheetCode &y) {
  if (x.bounds.lower != y.bounds.lower || x.bounds.upper != y.bounds.upper ||
      x.perSheet != y.perSheet || x.order != y.order || x.group != y.group || x.sheet != y.sheet ||
      x.partsApart != y.partsApart || x.parts.given != y.parts.given)
    return false;
  for (int n = 0; n < kDivisionPointCapacity; ++n)
    if (x.parts.allowed[n] != y.parts.allowed[n])
      return false;
  return !x.partsApart || x.partsPrint == y.partsPrint;
}

// Takes a text; reads it as a Kennung, and one read writes again to a
// code that reads back to the same.
void checkCode(std::string_view text) {
  SheetCode code;
  if (readSheetCode(text, code) != CodeFault::kNone)
    return;
  require(code.bounds.lower >= kMinLowerBound && code.bounds.lower <= code.bounds.upper &&
          code.bounds.upper <= kMaxUpperBound && code.perSheet >= 0 &&
          code.perSheet <= kMaxPerSheet && code.sheet >= 1 && code.group >= 0 && code.group <= 26);
  if (code.partsApart)
    return; // its part counts are not in it, but their fingerprint
  char written[kMaxCodeText];
  char *end = putSheetCode(written, code);
  require(end - written <= static_cast<ptrdiff_t>(kMaxCodeText));
  SheetCode again;
  require(readSheetCode({written, static_cast<size_t>(end - written)}, again) == CodeFault::kNone);
  require(same(code, again));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The arguments, each ending at a NUL byte or at the end.
  static char copy[4096 + 1];
  if (size > 4096)
    return 0;
  const char *arguments[kMostArguments];
  int count = 0;
  for (size_t at = 0, start = 0; at <= size && count < kMostArguments; ++at) {
    if (at < size && data[at] != 0) {
      copy[at] = static_cast<char>(data[at]);
      continue;
    }
    copy[at] = '\0';
    arguments[count++] = copy + start;
    start = at + 1;
  }
  if (count > 0)
    checkCode(arguments[0]);
  SheetChoice choice;
  Complaint complaint;
  switch (readCommandLine(count, arguments, choice, complaint)) {
  case Command::kUsageError: {
    constexpr std::string_view kHint = " (mehr mit --help)";
    const std::string_view said{complaint.text, complaint.size};
    require(said.size() <= sizeof complaint.text && said.ends_with(kHint));
    return 0;
  }
  case Command::kHelp:
  case Command::kVersion:
    return 0;
  case Command::kWrite:
    break;
  }
  require(choice.bounds.lower >= kMinLowerBound && choice.bounds.lower <= choice.bounds.upper &&
          choice.bounds.upper <= kMaxUpperBound);
  require(choice.perSheet >= 1 && choice.perSheet <= kMaxPerSheet);
  require(choice.firstSheet >= 1 && choice.lastSheet >= choice.firstSheet);
  require(modelTakes(choice.texts.title));
  require(choice.texts.headLine.empty() || modelTakes(choice.texts.headLine));
  require(choice.texts.date.empty() || modelTakes(choice.texts.date));
  require(!choice.duplex || choice.format == SheetFormat::kHtml);
  require(!(choice.shortKey && !choice.key));
  return 0;
}
