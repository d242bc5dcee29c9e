// SPDX-License-Identifier: MIT
// The Kennung of a sheet, made here from the rule written in
// src/sheets/sheet_code.h (in 128-bit integers, not as the program does),
// the yardstick for the codes the program writes and reads.
#pragma once

#include <set>
#include <string>

// What a code holds: the bounds, K (0 for the whole list), the order's
// digit (gemischt 0, liste 1, gestuft 2), the group's letter (1 for A, or
// 0), the part counts given (none: the order's own), whether they go apart
// and the sheet.
struct ReferenceCode {
  int lower = -5;
  int upper = 5;
  int perSheet = 10;
  int order = 0;
  int group = 0;
  std::set<int> parts;
  bool apart = false;
  long long sheet = 1;
};

// Takes what a code holds; returns the code by the rule: with the part
// counts apart where the ranges would not fit.
std::string referenceCode(ReferenceCode code);

// Takes a set of part counts; returns their fingerprint by the rule.
int referenceFingerprint(const std::set<int> &parts);
