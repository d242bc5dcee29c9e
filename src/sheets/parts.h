// SPDX-License-Identifier: MIT
// The part counts that a choice of sheets keeps (--teile): all of them, or
// those allowed, and how they are written.
#pragma once

#include "search.h"

#include <cstddef>

// The part counts kept: all of them, or those allowed.
struct PartsFilter {
  bool given = false;
  bool allowed[kDivisionPointCapacity] = {};
};

// Room for the part counts of a filter as putPartCounts writes them.
constexpr size_t kMaxPartsText = 1024;

// Takes where to write, a filter that keeps some n, and whether as the
// option takes it; writes its part counts, "n = 2, 4 bis 6", or as the
// option "2,4-6", and returns the end.
char *putPartCounts(char *p, const PartsFilter &filter, bool asOption);

// Takes a filter and n; returns whether exercises with n parts are kept.
inline bool keepsParts(const PartsFilter &filter, int32_t parts) {
  return !filter.given || (parts >= 0 && parts < kDivisionPointCapacity && filter.allowed[parts]);
}
