// SPDX-License-Identifier: MIT
// How the programs write a count, for the tests that read their texts.
#pragma once

#include <cstddef>
#include <string>

// Takes a count; returns it with the German thousands point, "4.896".
inline std::string germanCount(long long count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (size_t at = 0; at < digits.size(); ++at) {
    if (at > 0 && (digits.size() - at) % 3 == 0)
      grouped += '.';
    grouped += digits[at];
  }
  return grouped;
}
