// SPDX-License-Identifier: MIT
#include "sheet_order.h"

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

PartsFilter keptParts(SheetOrder order, const PartsFilter &chosen) {
  if (chosen.given || order != SheetOrder::kGraded)
    return chosen;
  PartsFilter kept{.given = true};
  for (int32_t parts = kGradedFirstParts; parts <= kGradedLastParts; ++parts)
    kept.allowed[parts] = true;
  return kept;
}
