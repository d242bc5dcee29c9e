// SPDX-License-Identifier: MIT
// The orders of the sheets: which exercise of the list stands at slot j of
// sheet s. Each order is a unit of its own, behind the one record
// OrderRule: the list's order (list_order), the mixed order (mixed_order)
// and the graded order (graded_order). The writer asks the rule of the
// order chosen and knows nothing of how it decides.
#pragma once

#include "listing.h"

#include <cstdint>
#include <string_view>

// The orders, as --folge names them.
enum class SheetOrder { kGraded, kMixed, kList };
constexpr std::string_view kGradedOrder = "gestuft";
constexpr std::string_view kMixedOrder = "gemischt";
constexpr std::string_view kListOrder = "liste";

// Takes an order; returns its name.
std::string_view orderName(SheetOrder order);

// The part counts the graded order keeps unless --teile says otherwise:
// those of 2 to 5 that the bounds give, or where they give none of them,
// the four smallest they give.
constexpr int32_t kGradedFirstParts = 2;
constexpr int32_t kGradedLastParts = 5;

// Takes an order, the part counts chosen and the strata of the whole list
// and how many; returns the part counts kept: the chosen ones, or where
// none are chosen the order's own (all of them, but for the graded order).
PartsFilter keptParts(SheetOrder order, const PartsFilter &chosen, const SheetStratum *strata,
                      int count);

// What every order is planned from: the list's counts.
struct ListCounts {
  SearchBounds bounds;
  int64_t whole;              // N
  const SheetStratum *strata; // those the filter keeps, ascending (n, d)
  int count;                  // how many
  int64_t kept;               // the exercises in them: N without a filter
  PartsFilter parts;          // the part counts kept
};

// One order. Its plan is kept in its own unit, one at a time: plan first,
// then gather as often as needed.
struct OrderRule {
  // Takes the list's counts and K; plans the order and returns the
  // listing: T, and how many exercises each sheet holds (sheetSize).
  Listing (*plan)(const ListCounts &counts, int32_t perSheet);
  // Takes the listing the plan gave, a run of sheets first to last (their
  // sizes adding up to at most kKeptCapacity), where to keep them and how
  // to report progress; keeps the exercise at slot j of sheet s, with its
  // number in the whole list, at (s - first) * K + j - 1.
  void (*gather)(const Listing &listing, int64_t first, int64_t last, KeptExercise *kept,
                 const Progress &progress);
};

extern const OrderRule kListRule;
extern const OrderRule kMixedRule;
extern const OrderRule kGradedRule;

// Takes an order; returns its rule.
const OrderRule &ruleOf(SheetOrder order);
