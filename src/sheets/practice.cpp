// SPDX-License-Identifier: MIT
#include "practice.h"

#include "list_index.h"
#include "report.h"

namespace {

// The index of the list, and the exercise written, kept for the run: both
// are too large for the stack.
ListIndex list;
Exercise exercise;

// Takes the part counts kept; returns them as the index takes them, for
// either direction and any part distance.
ListFilter keptBy(const PartsFilter &parts) {
  ListFilter filter = everyExercise();
  for (int32_t n = 0; n < kDivisionPointCapacity; ++n)
    filter.parts[n] = keepsParts(parts, n);
  return filter;
}

} // namespace

uint64_t mixBits(uint64_t bits) {
  bits ^= bits >> 30;
  bits *= 0xBF58476D1CE4E5B9u;
  bits ^= bits >> 27;
  bits *= 0x94D049BB133111EBu;
  bits ^= bits >> 31;
  return bits;
}

int64_t drawNumber(int64_t start, int64_t draw, int64_t count) {
  const auto n = static_cast<uint64_t>(count);
  // 2^64 mod N, worked out in 64 bits: (2^64 - N) mod N.
  const uint64_t passedOver = (0 - n) % n;
  const uint64_t drawn =
      mixBits(mixBits(static_cast<uint64_t>(start)) + static_cast<uint64_t>(draw));
  for (uint64_t k = 0;; ++k) {
    uint64_t value = mixBits(drawn + k);
    if (value >= passedOver)
      return static_cast<int64_t>(1 + value % n);
  }
}

bool writePractice(Output &out, const SearchBounds &bounds, const PartsFilter &parts, int64_t start,
                   int64_t first, int64_t last) {
  prepareList(bounds, list);
  const ListFilter filter = keptBy(parts);
  const int64_t count = countList(list, filter);
  if (count == 0)
    return false;
  for (int64_t draw = first;; ++draw) {
    evaluateCandidate(pickExercise(list, filter, drawNumber(start, draw, count)), exercise);
    printExercise(exercise, out);
    // Counted so, the last may be the largest number there is.
    if (draw == last)
      return true;
    writeText(out, "\n");
  }
}
