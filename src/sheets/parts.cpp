// SPDX-License-Identifier: MIT
#include "parts.h"

#include "numbers.h"

// Scans the part counts upward and writes each run of kept neighbours as one range, so 4, 5 and 6
// become "4-6" for the option.
char *putPartCounts(char *p, const PartsFilter &filter, bool asOption) {
  if (!asOption)
    p = put(p, "n = ");
  bool first = true;
  for (int32_t low = kMinParts; low < kDivisionPointCapacity; ++low) {
    if (!keepsParts(filter, low))
      continue;
    int32_t high = low;
    while (high + 1 < kDivisionPointCapacity && keepsParts(filter, high + 1))
      ++high;
    if (!first)
      p = put(p, asOption ? "," : ", ");
    first = false;
    p = putInteger(p, low);
    if (high > low) {
      p = put(p, asOption ? "-" : " bis ");
      p = putInteger(p, high);
    }
    // Jumps to the end of the run, so the loop goes on after it and writes no count twice.
    low = high;
  }
  return p;
}
