// SPDX-License-Identifier: MIT
// The real program on descriptors that only Unix offers: a full disk, and
// pipes that someone has left non-blocking.
#include "program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

const char *const kProgram = AUFGABEN_GENERATOR;

TEST(Program, EndsQuietlyWhenTheDiskIsFull) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  int empty = openInputFile("");
  Child child = startChild(kProgram, empty, full);
  EXPECT_EQ(waitChild(child, 5000), 0);
  close(full);
  close(empty);
}

// Takes a descriptor; makes it non-blocking, as a shell or an editor that
// shares a terminal or a pipe may leave it.
void makeNonBlocking(int fd) {
  ASSERT_EQ(fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK), 0);
}

// A reader that comes late to a non-blocking output still gets every byte.
TEST(Program, KeepsEveryByteOnANonBlockingOutput) {
  int output[2];
  ASSERT_TRUE(makePipe(output));
  makeNonBlocking(output[1]);
  int answer = openInputFile("n");
  Child child = startChild(kProgram, answer, output[1]);
  close(answer);
  close(output[1]);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::string seen = readFor(output[0], 20000);
  close(output[0]);
  EXPECT_EQ(waitChild(child, 10000), 0);
  std::string expected = runProgram(kProgram, "n").output;
  EXPECT_EQ(seen.size(), expected.size());
  EXPECT_TRUE(seen == expected);
}

// A non-blocking input with nothing typed yet is no end of input: the
// program waits for the answer, and after it for a key.
TEST(Program, WaitsOnANonBlockingInput) {
  int input[2];
  ASSERT_TRUE(makePipe(input));
  makeNonBlocking(input[0]);
  Child child = startChild(kProgram, input[0], kPipe);
  close(input[0]);
  std::string seen;
  ASSERT_TRUE(readUntil(child.output, seen, "(j/n)?\n", 10000));
  EXPECT_EQ(readFor(child.output, 300), "") << "nothing before the answer";
  ASSERT_EQ(write(input[1], "n", 1), 1);
  ASSERT_TRUE(readUntil(child.output, seen, "Bitte Taste druecken\n\n", 10000));
  EXPECT_EQ(readFor(child.output, 300), "") << "nothing before a key";
  close(input[1]);
  seen += readFor(child.output, 20000);
  EXPECT_EQ(waitChild(child, 10000), 0);
  std::string expected = runProgram(kProgram, "n").output;
  EXPECT_EQ(seen.size(), expected.size());
  EXPECT_TRUE(seen == expected);
}

} // namespace
