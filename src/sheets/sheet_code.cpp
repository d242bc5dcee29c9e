// SPDX-License-Identifier: MIT
#include "sheet_code.h"

#include "options.h"

#include <algorithm>

namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// The most digits before the check character: 20 characters in groups of
// four with their hyphens are 24.
constexpr int kMostDigits = 19;
constexpr int kGroupSize = 4;
constexpr char kHyphen = '-';

// The radices of the fields.
constexpr int32_t kLowest = -1000;
constexpr uint32_t kLowerRadix = 100 - kLowest + 1;
constexpr uint32_t kPerSheetRadix = 101;
constexpr uint32_t kOrderRadix = 3;
// The orders by their digit: gemischt 0, liste 1, gestuft 2.
constexpr SheetOrder kOrdersByDigit[] = {SheetOrder::kMixed, SheetOrder::kList,
                                         SheetOrder::kGraded};
constexpr uint32_t kLetters = 26;
constexpr uint32_t kFingerprints = 512;
constexpr int32_t kMostParts = 100;
constexpr uint32_t kPartsByOrder = 0, kPartsAsRanges = 1, kPartsApart = 2;

static_assert(kMinLowerBound == kLowest && kMaxUpperBound == 100,
              "the code's radices take the bounds from -1000 to 100");
static_assert(kMaxPerSheet == 100 && kDivisionPointCapacity - 1 == kMostParts,
              "the code's radices take K and n up to 100");

// A whole number in base 32, the least significant digit first: room for
// the digits of a code and one more, to see that a number is too large.
struct Number {
  uint8_t digits[kMostDigits + 1];
  int size = 0;
  bool tooLarge = false;
};

// Takes a number, a radix (up to 2^16) and a digit below it; makes the
// number n r + d.
void multiplyAdd(Number &number, uint32_t radix, uint32_t digit) {
  uint32_t carry = digit;
  for (int i = 0; i < number.size; ++i) {
    uint32_t x = number.digits[i] * radix + carry;
    number.digits[i] = static_cast<uint8_t>(x & 31);
    carry = x >> 5;
  }
  for (; carry > 0; carry >>= 5) {
    if (number.size == kMostDigits + 1) {
      number.tooLarge = true;
      return;
    }
    number.digits[number.size++] = static_cast<uint8_t>(carry & 31);
  }
}

// Takes a number and a radix (up to 2^16); divides the number by it and
// returns the remainder.
uint32_t divide(Number &number, uint32_t radix) {
  uint32_t remainder = 0;
  for (int i = number.size - 1; i >= 0; --i) {
    uint32_t x = remainder << 5 | number.digits[i];
    number.digits[i] = static_cast<uint8_t>(x / radix);
    remainder = x % radix;
  }
  while (number.size > 0 && number.digits[number.size - 1] == 0)
    --number.size;
  return remainder;
}

// Takes c of the check; returns 2 c in GF(32).
uint8_t doubled(uint8_t c) {
  c = static_cast<uint8_t>(c << 1);
  return c & 32 ? c ^ 0x25 : c;
}

// The fields of a code, in their order, as digits and radices: at most 8
// and three for each of 50 ranges.
struct Fields {
  uint32_t digits[160];
  uint32_t radices[160];
  int count = 0;
};

void add(Fields &fields, uint32_t digit, uint32_t radix) {
  fields.digits[fields.count] = digit;
  fields.radices[fields.count++] = radix;
}

// Takes the fields of a code and its sheet; returns V, or a number too
// large.
Number valueOf(const Fields &fields, int64_t sheet) {
  Number number;
  for (auto rest = static_cast<uint64_t>(sheet - 1); rest > 0; rest >>= 5)
    number.digits[number.size++] = static_cast<uint8_t>(rest & 31);
  for (int i = fields.count - 1; i >= 0 && !number.tooLarge; --i)
    multiplyAdd(number, fields.radices[i], fields.digits[i]);
  return number;
}

// Takes a code and whether its part counts go apart; returns its fields.
Fields fieldsOf(const SheetCode &code, bool apart) {
  Fields fields;
  const int32_t lower = code.bounds.lower;
  add(fields, static_cast<uint32_t>(lower - kLowest), kLowerRadix);
  add(fields, static_cast<uint32_t>(code.bounds.upper - lower),
      static_cast<uint32_t>(kMostParts - lower + 1));
  add(fields, static_cast<uint32_t>(code.perSheet), kPerSheetRadix);
  add(fields,
      static_cast<uint32_t>(
          std::find(std::begin(kOrdersByDigit), std::end(kOrdersByDigit), code.order) -
          std::begin(kOrdersByDigit)),
      kOrderRadix);
  add(fields, code.group > 0, 2);
  if (code.group > 0)
    add(fields, static_cast<uint32_t>(code.group - 1), kLetters);
  if (!code.parts.given) {
    add(fields, kPartsByOrder, 3);
    return fields;
  }
  if (apart) {
    add(fields, kPartsApart, 3);
    add(fields, static_cast<uint32_t>(partsFingerprint(code.parts)), kFingerprints);
    return fields;
  }
  add(fields, kPartsAsRanges, 3);
  int32_t least = 2;
  for (int32_t n = 2; n <= kMostParts; ++n) {
    if (!code.parts.allowed[n] || (n > 2 && code.parts.allowed[n - 1]))
      continue;
    int32_t last = n;
    while (last < kMostParts && code.parts.allowed[last + 1])
      ++last;
    if (least > 2)
      add(fields, 1, 2); // one more range follows
    add(fields, static_cast<uint32_t>(n - least), static_cast<uint32_t>(kMostParts - least + 1));
    add(fields, static_cast<uint32_t>(last - n), static_cast<uint32_t>(kMostParts - n + 1));
    least = last + 2;
  }
  if (least <= kMostParts)
    add(fields, 0, 2); // no more ranges
  return fields;
}

// Takes a number and where to write; writes it in base 32 with its check
// character, in groups, and returns the end.
char *putDigits(char *p, const Number &number) {
  uint8_t symbols[kMostDigits + 1];
  int count = 0;
  for (int i = number.size - 1; i >= 0; --i)
    symbols[count++] = number.digits[i];
  if (count == 0)
    symbols[count++] = 0;
  uint8_t check = 0;
  for (int i = 0; i < count; ++i)
    check = doubled(check) ^ symbols[i];
  symbols[count++] = doubled(check);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && i % kGroupSize == 0)
      *p++ = kHyphen;
    *p++ = kAlphabet[symbols[i]];
  }
  return p;
}

// Takes a character of a code as typed; returns its digit, or -1.
int digitOf(char c) {
  if (c >= 'a' && c <= 'z')
    c = static_cast<char>(c - 'a' + 'A');
  if (c == 'O')
    c = '0';
  if (c == 'I' || c == 'L')
    c = '1';
  size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

} // namespace

int32_t partsFingerprint(const PartsFilter &parts) {
  uint32_t hash = 2166136261u;
  for (int32_t byte = 0; byte < 13; ++byte) {
    uint32_t bits = 0;
    for (int32_t bit = 0; bit < 8; ++bit) {
      int32_t n = 2 + 8 * byte + bit;
      if (n <= kMostParts && parts.allowed[n])
        bits |= 1u << bit;
    }
    hash = (hash ^ bits) * 16777619u;
  }
  hash ^= hash >> 9 ^ hash >> 18 ^ hash >> 27;
  return static_cast<int32_t>(hash % kFingerprints);
}

char *putSheetCode(char *p, const SheetCode &code) {
  Number number = valueOf(fieldsOf(code, false), code.sheet);
  if (number.tooLarge || number.size > kMostDigits)
    number = valueOf(fieldsOf(code, true), code.sheet);
  return putDigits(p, number);
}

CodeFault readSheetCode(std::string_view text, SheetCode &code) {
  uint8_t symbols[kMostDigits + 1];
  int count = 0;
  for (char c : text) {
    if (c == kHyphen || c == ' ')
      continue;
    int digit = digitOf(c);
    if (digit < 0 || count == kMostDigits + 1)
      return CodeFault::kMalformed;
    symbols[count++] = static_cast<uint8_t>(digit);
  }
  if (count < 2)
    return CodeFault::kMalformed;
  uint8_t check = 0;
  for (int i = 0; i < count; ++i)
    check = doubled(check) ^ symbols[i];
  if (check != 0)
    return CodeFault::kMistyped;
  Number number;
  for (int i = count - 2; i >= 0; --i)
    number.digits[number.size++] = symbols[i];
  while (number.size > 0 && number.digits[number.size - 1] == 0)
    --number.size;

  SheetCode read;
  read.bounds.lower = static_cast<int32_t>(divide(number, kLowerRadix)) + kLowest;
  read.bounds.upper =
      read.bounds.lower + static_cast<int32_t>(divide(
                              number, static_cast<uint32_t>(kMostParts - read.bounds.lower + 1)));
  read.perSheet = static_cast<int32_t>(divide(number, kPerSheetRadix));
  const uint32_t order = divide(number, kOrderRadix);
  if (order >= std::size(kOrdersByDigit))
    return CodeFault::kUnknown;
  read.order = kOrdersByDigit[order];
  if (divide(number, 2) == 1)
    read.group = static_cast<int32_t>(divide(number, kLetters)) + 1;
  const uint32_t parts = divide(number, 3);
  if (parts == kPartsApart) {
    read.partsApart = true;
    read.partsPrint = static_cast<int32_t>(divide(number, kFingerprints));
  } else if (parts == kPartsAsRanges) {
    read.parts.given = true;
    int32_t least = 2;
    do {
      int32_t first = least + static_cast<int32_t>(
                                  divide(number, static_cast<uint32_t>(kMostParts - least + 1)));
      int32_t last = first + static_cast<int32_t>(
                                 divide(number, static_cast<uint32_t>(kMostParts - first + 1)));
      for (int32_t n = first; n <= last; ++n)
        read.parts.allowed[n] = true;
      least = last + 2;
    } while (least <= kMostParts && divide(number, 2) == 1);
  }
  // What is left is S - 1, which must be a sheet there can be.
  if (number.size > 12)
    return CodeFault::kUnknown;
  uint64_t rest = 0;
  for (int i = number.size - 1; i >= 0; --i)
    rest = rest << 5 | number.digits[i];
  read.sheet = static_cast<int64_t>(rest) + 1;
  if (read.perSheet == 0 &&
      (read.sheet != 1 || read.group != 0 || read.order != SheetOrder::kMixed))
    return CodeFault::kUnknown;
  code = read;
  return CodeFault::kNone;
}
