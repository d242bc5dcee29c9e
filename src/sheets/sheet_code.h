// SPDX-License-Identifier: MIT
// The Kennung of a sheet: a short code, read aloud or typed from the
// paper, from which aufgaben-blatt makes the sheet again (--kennung): its
// exercises, its key and its labels. The texts of the head are not in it;
// they are given again as options.
//
// The rule, kept as it is (another rule would need codes of another look):
//
// 1. What it holds, as the digits d0, d1, ... of a mixed radix, the least
//    significant first, each with its radix r:
//    - the lower bound L + 1000 (r = 1101) and the upper bound U - L
//      (r = 101 - L);
//    - K, the exercises a sheet (r = 101), or 0 for the whole list;
//    - the order (r = 3): gemischt 0, liste 1, gestuft 2;
//    - whether the sheet is labelled as a group (r = 2), and if it is, its
//      letter (r = 26, A 0 to Z 25);
//    - the part counts (r = 3): 0 for those the order takes without
//      --teile; 1 for a list of ranges of n; 2 for a list given apart,
//      with --teile again, and then its fingerprint (r = 512): FNV-1a of
//      the 13 bytes whose bits are n = 2 to 100 (n = 2 + 8 i + b in bit b
//      of byte i), folded to nine bits (h ^ h >> 9 ^ h >> 18 ^ h >> 27,
//      its lowest nine). A list of ranges takes, range by range, the
//      range's first n as n - a (r = 101 - a), a being 2 for the first
//      range and the last n of the one before plus 2 for the others; its
//      last n as n - first (r = 101 - first); and, while the next range
//      could begin at 100 or below, whether one follows (r = 2).
//    - S - 1, the sheet less one, as the last and most significant digit,
//      of no fixed radix (0 for the whole list).
//    Their value is V = d0 + r0 (d1 + r1 (d2 + ...)).
// 2. V is written in base 32, the most significant digit first and with
//    no leading zero, in the digits 0-9 and the letters A-Z but I, L, O
//    and U (Crockford's alphabet: none of them looks like another); then a
//    check character, from Damm's algorithm over GF(32): with c = 0, each
//    digit x in turn makes c = 2 c + x (+ is exclusive or; 2 c doubles c,
//    and past 31 takes away x^5 + x^2 + 1, 0x25), and the check character
//    is 2 c, so that it takes c to 0. Every single character typed wrong
//    and every two neighbours exchanged change the check. The characters
//    come in groups of four, parted by "-": "7K2M-Q9XA-3".
// 3. Every code has at most 19 digits and its check, 24 characters with
//    the hyphens: V is below 2^95. The part counts go apart only where
//    their ranges would not fit: one range always fits but with a group's
//    letter at the widest bounds and K = 1 (N is below 2^50); for the
//    first 30 sheets, three ranges always fit, and four without groups.
//    Apart, they always fit: a code at the widest bounds, K = 1, the last
//    sheet, a group's letter and a fingerprint needs 94.2 bits.
// Read back, a code may be in small letters, with or without the hyphens
// and blanks, and O for 0, I or L for 1, as Crockford's alphabet reads.
#pragma once

#include "search.h"
#include "sheet_order.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The most characters of a code, with its hyphens.
constexpr size_t kMaxCodeText = 24;

// What a code holds.
struct SheetCode {
  SearchBounds bounds;
  int32_t perSheet = 10;                 // K, or 0 for the whole list
  SheetOrder order = SheetOrder::kMixed; // for the whole list, gemischt
  int32_t group = 0;                     // the group's letter, 1 for A, or 0
  PartsFilter parts;                     // as given with --teile (not when apart)
  bool partsApart = false;               // the part counts given again, with --teile
  int32_t partsPrint = 0;                // their fingerprint, when apart
  int64_t sheet = 1;                     // S, 1 for the whole list
};

// Takes a filter of part counts; returns its fingerprint, 0 to 511.
int32_t partsFingerprint(const PartsFilter &parts);

// Takes where to write (kMaxCodeText bytes) and what the code is to hold
// (partsApart and partsPrint are chosen here); writes the code and returns
// the end.
char *putSheetCode(char *p, const SheetCode &code);

// Why a text is no code.
enum class CodeFault {
  kNone,
  kMalformed, // a character of no code, or too few or too many
  kMistyped,  // its check character does not fit
  kUnknown,   // it fits, but names nothing this program makes
};

// Takes a text; reads it as a code into code and returns kNone, or says
// why it is none.
CodeFault readSheetCode(std::string_view text, SheetCode &code);
