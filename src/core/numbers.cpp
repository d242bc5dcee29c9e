// SPDX-License-Identifier: MIT
#include "numbers.h"

char *putGermanCount(char *p, int64_t count) {
  char digits[24];
  char *end = std::to_chars(digits, digits + sizeof digits, count).ptr;
  int size = static_cast<int>(end - digits);
  for (int i = 0; i < size; ++i) {
    // A point goes in where a multiple of three digits remains: 4896 gets one before the 8.
    if (i > 0 && (size - i) % 3 == 0)
      *p++ = '.';
    *p++ = digits[i];
  }
  return p;
}
