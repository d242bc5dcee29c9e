// SPDX-License-Identifier: MIT
// The Kennung: the program's codes against those made here from the
// written rule (reference_code.h), read back to what they hold, at most 24
// characters at the widest bounds and the last sheet, and every single
// character typed wrong and every two neighbours exchanged refused.
#include "reference_code.h"
#include "sheet_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The widest bounds' N: the last sheet there, at K = 1.
constexpr long long kWidestList = 773913524690976LL;

// Takes the order's digit of the rule; returns the order: gemischt 0,
// liste 1, gestuft 2.
SheetOrder orderOf(int digit) {
  return digit == 0 ? SheetOrder::kMixed : digit == 1 ? SheetOrder::kList : SheetOrder::kGraded;
}

// Takes a line of the table; returns the program's code for it.
std::string codeOf(const ReferenceCode &c) {
  SheetCode code;
  code.bounds = {c.lower, c.upper};
  code.perSheet = c.perSheet;
  code.order = orderOf(c.order);
  code.group = c.group;
  code.parts.given = !c.parts.empty();
  for (int n : c.parts)
    code.parts.allowed[n] = true;
  code.sheet = c.sheet;
  char text[kMaxCodeText];
  return {text, putSheetCode(text, code)};
}

// Takes n from and to; returns them as a set.
std::set<int> range(int first, int last, int step = 1) {
  std::set<int> parts;
  for (int n = first; n <= last; n += step)
    parts.insert(n);
  return parts;
}

// Takes the bounds, K, the sheet, the order's digit, the group's letter
// and the part counts; returns them as a line of the table.
ReferenceCode entry(int lower, int upper, int perSheet, long long sheet, int order = 0,
                    int group = 0, const std::set<int> &parts = {}) {
  ReferenceCode code;
  code.lower = lower;
  code.upper = upper;
  code.perSheet = perSheet;
  code.sheet = sheet;
  code.order = order;
  code.group = group;
  code.parts = parts;
  return code;
}

// The codes of a table of sheets: narrow and widest bounds, K 1 and 100,
// the first and the last sheet, each order, groups, and filters of one
// range, of several, and of so many that they go apart.
const std::vector<ReferenceCode> kTable = {
    entry(-5, 5, 10, 1),
    entry(-3, 3, 2, 48, 1),
    entry(-3, 3, 100, 1),
    entry(-5, 5, 0, 1), // the whole list
    entry(-5, 5, 0, 1, 0, 0, {3}),
    entry(-1000, 100, 1, kWidestList),
    entry(-1000, 100, 1, kWidestList, 1),
    entry(-1000, 100, 1, kWidestList, 0, 0, range(2, 100)),
    entry(-1000, 100, 1, kWidestList, 0, 26),
    entry(-1000, 100, 1, kWidestList, 0, 26, range(2, 100, 2)),
    entry(-1000, 100, 100, kWidestList / 100 + 1),
    entry(100, 100, 100, 1),
    entry(-1000, -1000, 1, 1),
    entry(-10, 10, 10, 999, 0, 1, range(3, 4)),
    entry(-10, 10, 10, 1000, 0, 2, range(3, 4)),
    entry(-20, 20, 10, 30, 0, 0, {2, 5, 7}),
    entry(-20, 20, 10, 30, 0, 0, {2, 5, 7, 11, 13, 17}),
    entry(-20, 20, 10, 7, 0, 0, range(2, 100, 2)),
    entry(-50, 50, 28, 1, 0, 0, {100}),
    entry(-50, 50, 28, 1, 0, 0, {2, 100}),
    entry(-50, 50, 28, 1, 0, 0, range(2, 99)),
    // The graded order.
    entry(-5, 5, 10, 72, 2),
    entry(-1000, 100, 1, kWidestList, 2, 26, range(2, 100)),
};

// Each code is the rule's, at most 24 characters, and reads back to what
// it holds; part counts that do not fit go apart, with their fingerprint.
TEST(SheetCode, IsTheRulesAndReadsBack) {
  for (const ReferenceCode &c : kTable) {
    const std::string code = codeOf(c);
    EXPECT_EQ(code, referenceCode(c)) << c.lower << ".." << c.upper << " sheet " << c.sheet;
    EXPECT_LE(code.size(), 24u) << code;
    SheetCode read;
    ASSERT_EQ(readSheetCode(code, read), CodeFault::kNone) << code;
    EXPECT_EQ(read.bounds.lower, c.lower) << code;
    EXPECT_EQ(read.bounds.upper, c.upper) << code;
    EXPECT_EQ(read.perSheet, c.perSheet) << code;
    EXPECT_EQ(read.order, orderOf(c.order)) << code;
    EXPECT_EQ(read.group, c.group) << code;
    EXPECT_EQ(read.sheet, c.sheet) << code;
    if (read.partsApart) {
      EXPECT_EQ(read.partsPrint, referenceFingerprint(c.parts)) << code;
      EXPECT_GE(c.parts.size(), 2u) << code;
      continue;
    }
    std::set<int> parts;
    for (int n = 2; read.parts.given && n <= 100; ++n)
      if (read.parts.allowed[n])
        parts.insert(n);
    EXPECT_EQ(parts, c.parts) << code;
  }
  // One range always goes into the code, and a short list with it at
  // narrow bounds; every other n up to 100 goes apart.
  SheetCode read;
  ASSERT_EQ(readSheetCode(codeOf(kTable[7]), read), CodeFault::kNone);
  EXPECT_FALSE(read.partsApart);
  ASSERT_EQ(readSheetCode(codeOf(kTable[15]), read), CodeFault::kNone);
  EXPECT_FALSE(read.partsApart);
  ASSERT_EQ(readSheetCode(codeOf(kTable[16]), read), CodeFault::kNone);
  EXPECT_TRUE(read.partsApart);
  ASSERT_EQ(readSheetCode(codeOf(kTable[17]), read), CodeFault::kNone);
  EXPECT_TRUE(read.partsApart);
}

// Typed again: small letters, without hyphens or with blanks, and O, I or
// L for 0 and 1 read the same; a code with a character not of the
// alphabet, or too long, is malformed.
TEST(SheetCode, ReadsWhatIsTypedAndRefusesWhatIsNone) {
  const std::string code = codeOf(kTable[13]);
  SheetCode read;
  std::string typed = code;
  for (char &c : typed)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_EQ(readSheetCode(typed, read), CodeFault::kNone) << typed;
  EXPECT_EQ(read.sheet, 999);
  std::string loose;
  for (char c : code)
    loose += c == '-'   ? std::string(" ")
             : c == '0' ? std::string("O")
             : c == '1' ? "l"
                        : std::string(1, c);
  ASSERT_EQ(readSheetCode(loose, read), CodeFault::kNone) << loose;
  EXPECT_EQ(read.sheet, 999);
  for (const char *none : {"", "7", "--", "7K2M!QX", "UUUU", "ÄK2M", "7K2M-Q9XA-3B7K-2MQ9-XA3B-7K"})
    EXPECT_EQ(readSheetCode(none, read), CodeFault::kMalformed) << none;
}

// Every character of a code typed as any other, and every two neighbours
// exchanged (where they differ), is caught by the check character.
TEST(SheetCode, CatchesEveryTypoOfOneCharacterAndEveryExchangeOfTwo) {
  const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  for (const ReferenceCode &c : kTable) {
    const std::string code = codeOf(c);
    SheetCode read;
    for (size_t at = 0; at < code.size(); ++at) {
      if (code[at] == '-')
        continue;
      for (char other : alphabet) {
        if (other == code[at])
          continue;
        std::string typo = code;
        typo[at] = other;
        EXPECT_EQ(readSheetCode(typo, read), CodeFault::kMistyped) << code << " as " << typo;
      }
    }
    std::string digits;
    for (char ch : code)
      if (ch != '-')
        digits += ch;
    for (size_t at = 0; at + 1 < digits.size(); ++at) {
      if (digits[at] == digits[at + 1])
        continue;
      std::string swapped = digits;
      std::swap(swapped[at], swapped[at + 1]);
      EXPECT_EQ(readSheetCode(swapped, read), CodeFault::kMistyped) << code << " as " << swapped;
    }
  }
}

// A code whose check fits but that names nothing this program makes: the
// third order (not here yet), the whole list with a sheet, a sheet past
// any list.
TEST(SheetCode, RefusesACodeOfNothingItMakes) {
  const ReferenceCode allWithSheet = entry(-5, 5, 0, 2);
  SheetCode read;
  EXPECT_EQ(readSheetCode(referenceCode(allWithSheet), read), CodeFault::kUnknown);
  // A sheet far past any list's: 2^61.
  EXPECT_EQ(readSheetCode(referenceCode(entry(-5, 5, 10, 1LL << 61)), read), CodeFault::kUnknown);
}

} // namespace
