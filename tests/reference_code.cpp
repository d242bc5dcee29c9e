// SPDX-License-Identifier: MIT
#include "reference_code.h"

#include <utility>
#include <vector>

namespace {

using Wide = unsigned __int128;

// The index of a character is its digit's value, 0 to 31; I, L, O and U do not occur.
const std::string kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Takes a code and whether its part counts go apart; returns its digits
// and radices in order.
std::vector<std::pair<unsigned, unsigned>> fieldsOf(const ReferenceCode &code, bool apart) {
  // Each pair is a digit and its radix, and a radix may depend on earlier digits: bounds -5 and 5
  // give 995 of 1101, then 10 of 106.
  std::vector<std::pair<unsigned, unsigned>> fields = {
      {code.lower + 1000, 1101},   {code.upper - code.lower, 101 - code.lower},
      {code.perSheet, 101},        {code.order, 3},
      {code.group > 0 ? 1 : 0, 2},
  };
  if (code.group > 0)
    fields.push_back({code.group - 1, 26});
  if (code.parts.empty()) {
    fields.push_back({0, 3});
    return fields;
  }
  if (apart) {
    fields.push_back({2, 3});
    fields.push_back({referenceFingerprint(code.parts), 512});
    return fields;
  }
  fields.push_back({1, 3});
  std::vector<std::pair<int, int>> ranges;
  for (int n : code.parts) {
    if (!ranges.empty() && ranges.back().second + 1 == n)
      ranges.back().second = n;
    else
      ranges.push_back({n, n});
  }
  // Neighbouring counts are merged, so the next range starts at least two after the last end.
  // Counts 2, 3 and 5 give (0,99) (1,99) (1,2), then least is 5: (0,96) (0,96) (0,2).
  int least = 2;
  for (size_t i = 0; i < ranges.size(); ++i) {
    auto [first, last] = ranges[i];
    fields.push_back({first - least, 101 - least});
    fields.push_back({last - first, 101 - first});
    least = last + 2;
    if (least <= 100)
      fields.push_back({i + 1 < ranges.size() ? 1u : 0u, 2});
  }
  return fields;
}

// Takes a value; returns c doubled in GF(32), modulo x^5 + x^2 + 1.
unsigned doubled(unsigned c) {
  // For example, 16 becomes 32, which 0x25 reduces to 5.
  c <<= 1;
  return c & 32 ? c ^ 0x25 : c;
}

} // namespace

int referenceFingerprint(const std::set<int> &parts) {
  unsigned hash = 2166136261u;
  for (int byte = 0; byte < 13; ++byte) {
    unsigned bits = 0;
    for (int bit = 0; bit < 8; ++bit)
      bits |= parts.count(2 + 8 * byte + bit) ? 1u << bit : 0;
    hash = (hash ^ bits) * 16777619u;
  }
  // The shifts bring high bits down, since only the lowest nine survive the remainder.
  hash ^= hash >> 9 ^ hash >> 18 ^ hash >> 27;
  return static_cast<int>(hash % 512);
}

std::string referenceCode(ReferenceCode code) {
  for (bool apart : {false, true}) {
    std::vector<std::pair<unsigned, unsigned>> fields = fieldsOf(code, apart);
    Wide value = static_cast<Wide>(code.sheet - 1);
    // Running backwards leaves the first field lowest, so a decoder knows the bounds before it
    // needs radices built from them.
    for (size_t i = fields.size(); i-- > 0;)
      value = value * fields[i].second + fields[i].first;
    std::vector<unsigned> digits;
    for (; value > 0; value /= 32)
      digits.insert(digits.begin(), static_cast<unsigned>(value % 32));
    if (digits.empty())
      digits.push_back(0);
    // With the check digit, 19 digits make five full groups of four.
    if (digits.size() > 19)
      continue;
    unsigned check = 0;
    for (unsigned digit : digits)
      check = doubled(check) ^ digit;
    // Run through the same loop, this digit brings the check to 0.
    digits.push_back(doubled(check));
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
      if (i > 0 && i % 4 == 0)
        text += '-';
      text += kAlphabet[digits[i]];
    }
    return text;
  }
  return "too large";
}
