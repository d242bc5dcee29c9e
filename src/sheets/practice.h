// SPDX-License-Identifier: MIT
// Exercises to practise with, one at a time (--ueben S --ziehung I): a
// sequence drawn from the numbered list of every exercise within the
// bounds that has one of the part counts kept, the same for everyone who
// asks for the same start S, bounds and part counts, on every system and
// in every version, so that a link a teacher gives out keeps its
// exercises. The rule, kept as it is (a different rule would need an
// option of its own):
//
//   mix(x) is the finaliser of SplitMix64, all modulo 2^64:
//     x ^= x >> 30; x *= 0xBF58476D1CE4E5B9;
//     x ^= x >> 27; x *= 0x94D049BB133111EB; x ^= x >> 31.
//   Draw i (from 1) of start S (0 to 2^63 - 1), with N exercises kept,
//   takes the values v_k = mix(mix(mix(S) + i) + k) for k = 0, 1, 2, ...
//   in turn, passes over those below 2^64 mod N, and from the first one
//   at or above it takes the number 1 + v_k mod N: the exercise of that
//   number among those kept, in the order of the list.
//
// The values passed over would make the lowest numbers a little likelier
// than the others; without them every number from 1 to N is equally
// likely. Picking by number takes the list's index (list_index.h), so a
// draw at the widest bounds takes a fraction of a second.
#pragma once

#include "console.h"
#include "parts.h"
#include "search.h"

#include <cstdint>

// The most a start may be: what a signed 64-bit number holds.
constexpr int64_t kMaxPracticeStart = INT64_MAX;

// Takes 64 bits; returns them mixed, as the rule above says.
uint64_t mixBits(uint64_t bits);

// Takes a start (0 to kMaxPracticeStart), a draw (from 1) and how many
// exercises there are to draw from (at least 1); returns the number of
// that draw, from 1 to count.
int64_t drawNumber(int64_t start, int64_t draw, int64_t count);

// Takes an output, the bounds, the part counts kept, a start and the draws
// first to last (from 1); writes the exercise of each draw with its
// solution, as aufgaben-generator writes it, an empty line between two.
// Returns false, having written nothing, when no exercise within the
// bounds has one of the part counts.
bool writePractice(Output &out, const SearchBounds &bounds, const PartsFilter &parts, int64_t start,
                   int64_t first, int64_t last);
