// SPDX-License-Identifier: MIT
// The real program on Windows: Ctrl-Z ends input, as the C runtime's text
// mode reads it.
#include "program.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

// After Ctrl-Z no pause waits any more: the rest of the worksheet follows
// at once, and the program ends without a last key.
TEST(Program, TakesCtrlZAsEndOfInput) {
  Child child = startChild(AUFGABEN_GENERATOR);
  std::string seen;
  ASSERT_TRUE(readUntil(child.output, seen, "(j/n)?\r\n", 10000));
  ASSERT_EQ(write(child.input, "n", 1), 1);
  ASSERT_TRUE(readUntil(child.output, seen, "Bitte Taste druecken\r\n\r\n", 10000));
  ASSERT_EQ(write(child.input, "\x1a", 1), 1);
  EXPECT_TRUE(readUntil(child.output, seen, "Es gibt 4896 Aufgaben zum Ueben\r\n", 20000));
  EXPECT_EQ(waitChild(child, 10000), 0);
  close(child.input);
  close(child.output);
}

} // namespace
