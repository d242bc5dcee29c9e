// SPDX-License-Identifier: MIT
// The real program writing to a full disk, which only Linux offers as a
// device.
#include "program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(Program, EndsQuietlyWhenTheDiskIsFull) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  int empty = openInputFile("");
  Child child = startChild(AUFGABEN_GENERATOR, empty, full);
  EXPECT_EQ(waitChild(child, 5000), 0);
  close(full);
  close(empty);
}

} // namespace
