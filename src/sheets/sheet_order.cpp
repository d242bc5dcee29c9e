// SPDX-License-Identifier: MIT
#include "sheet_order.h"

// Maps an order to its name and its rule, with the list order as the fallthrough of both switches,
// and settles which part counts a sheet keeps.
std::string_view orderName(SheetOrder order) {
  switch (order) {
  case SheetOrder::kGraded:
    return kGradedOrder;
  case SheetOrder::kMixed:
    return kMixedOrder;
  case SheetOrder::kList:
    break;
  }
  return kListOrder;
}

const OrderRule &ruleOf(SheetOrder order) {
  switch (order) {
  case SheetOrder::kGraded:
    return kGradedRule;
  case SheetOrder::kMixed:
    return kMixedRule;
  case SheetOrder::kList:
    break;
  }
  return kListRule;
}

PartsFilter keptParts(SheetOrder order, const PartsFilter &chosen, const SheetStratum *strata,
                      int count) {
  if (chosen.given || order != SheetOrder::kGraded)
    return chosen;
  PartsFilter kept{.given = true};
  bool any = false;
  for (int i = 0; i < count; ++i) {
    int32_t parts = strata[i].parts;
    any = any || (parts >= kGradedFirstParts && parts <= kGradedLastParts);
  }
  int32_t wanted = kGradedLastParts - kGradedFirstParts + 1;
  // Relies on the strata ascending by part count: the first four distinct counts are then the
  // smallest. With strata of 6, 6, 7, 8, 9, 10 parts, any stays false, the second 6 is skipped
  // without using up wanted, and 6 to 9 are kept.
  for (int i = 0; i < count && wanted > 0; ++i) {
    int32_t parts = strata[i].parts;
    if ((any && (parts < kGradedFirstParts || parts > kGradedLastParts)) || kept.allowed[parts])
      continue;
    kept.allowed[parts] = true;
    --wanted;
  }
  return kept;
}
