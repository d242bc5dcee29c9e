// SPDX-License-Identifier: MIT
#include "console.h"
#include "program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Takes an input and a script of reads, 'c' for a character and 'd' for a
// whole number; returns what each read gave, separated by blanks: the
// character code, or the number, or "-" for a number that could not be read
// (the value it was given, 77, must then be unchanged).
std::string readAll(std::string_view input, std::string_view script) {
  auto console = std::make_unique<Console>();
  openConsoleOnText(*console, input, -1);
  std::string got;
  for (char step : script) {
    if (!got.empty())
      got += ' ';
    if (step == 'c') {
      got += std::to_string(readChar(*console));
      continue;
    }
    int32_t value = 77;
    if (readWholeNumber(*console, value))
      got += std::to_string(value);
    else
      got += value == 77 ? "-" : "changed";
  }
  return got;
}

TEST(Console, ReadsCharactersAndNumbersFromOneStream) {
  using namespace std::string_literals;
  const struct {
    std::string input;
    const char *script;
    const char *expected;
  } cases[] = {
      {"j-3 3\n", "cddcc", "106 -3 3 10 -1"},
      {"n", "cc", "110 -1"},
      {"", "cdc", "-1 - -1"},
      // white space of every kind before a number, none after it taken
      {" \t\n\v\f\r42 x", "dcc", "42 32 120"},
      {"\r\n-3\r\n3\r\n", "ddcc", "-3 3 13 10"},
      // a sign that no digit follows is taken; the next character stays
      {"--3 3", "ddd", "- -3 3"},
      {"+-3", "dd", "- -3"},
      {"+\n3\n", "ddc", "- 3 10"},
      {"-", "dc", "- -1"},
      {"- 3", "dd", "- 3"},
      {"+7", "d", "7"},
      {"08 -007", "dd", "8 -7"},
      {"x5", "dcd", "- 120 5"},
      // numbers beyond 32 bits saturate
      {"2147483647 -2147483648", "dd", "2147483647 -2147483648"},
      {"2147483648 -2147483649", "dd", "2147483647 -2147483648"},
      {"99999999999 -99999999999", "dd", "2147483647 -2147483648"},
      {std::string(300, '9') + "x", "dc", "2147483647 120"},
      {"-" + std::string(300, '0') + "12", "d", "-12"},
      // NUL bytes and bytes above 127 are neither space nor digit
      {"\0 5"s, "dcd", "- 0 5"},
      {"\xe4\xff"
       "5",
       "dccd", "- 228 255 5"},
      {"\xa0"
       "5",
       "d", "-"},
      // end of input in the middle of a number ends it
      {"12", "dc", "12 -1"},
      {"   ", "dc", "- -1"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(readAll(c.input, c.script), c.expected) << '"' << c.input << '"';
}

TEST(Console, KeepsEndOfInputOnceReached) {
  // A file that grows after its end was read, as a terminal gives more
  // after Ctrl-D: the end, once seen, stays, and no later read touches the
  // descriptor again.
  FILE *file = tmpfile();
  ASSERT_NE(file, nullptr);
  int fd = fileno(file);
  ASSERT_EQ(write(fd, "7", 1), 1);
  ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
  auto console = std::make_unique<Console>();
  openConsole(*console, fd, -1);
  EXPECT_EQ(readChar(*console), '7');
  EXPECT_EQ(readChar(*console), -1);
  ASSERT_EQ(write(fd, "8 9", 3), 3);
  ASSERT_EQ(lseek(fd, 1, SEEK_SET), 1);
  int32_t value = 5;
  EXPECT_FALSE(readWholeNumber(*console, value));
  EXPECT_EQ(value, 5);
  EXPECT_EQ(readChar(*console), -1);
  fclose(file);
}

TEST(Console, FlushesWhatWasWrittenBeforeItWaitsForInput) {
  int input[2], output[2];
  ASSERT_TRUE(makePipe(input));
  ASSERT_TRUE(makePipe(output));
  auto console = std::make_unique<Console>();
  openConsole(*console, input[0], output[1]);
  writeText(console->out, "Frage?\n");
  ASSERT_EQ(write(input[1], "ab", 2), 2);
  EXPECT_EQ(readChar(*console), 'a');
  char seen[16] = {};
  EXPECT_EQ(read(output[0], seen, sizeof seen), 7);
  EXPECT_STREQ(seen, "Frage?\n");
  // The next character is already here: nothing to wait for, no write.
  writeText(console->out, "mehr");
  EXPECT_EQ(readChar(*console), 'b');
  EXPECT_EQ(console->out.used, 4u);
  for (int fd : {input[0], input[1], output[0], output[1]})
    close(fd);
}

TEST(Console, WritesTextsLongerThanItsBuffer) {
  FILE *file = tmpfile();
  ASSERT_NE(file, nullptr);
  auto console = std::make_unique<Console>();
  openConsole(*console, -1, fileno(file));
  std::string text(3 * kOutputCapacity + 17, 'x');
  writeText(console->out, "<");
  writeText(console->out, text);
  writeText(console->out, ">");
  flushOutput(console->out);
  std::string back(text.size() + 2, '\0');
  rewind(file);
  ASSERT_EQ(fread(back.data(), 1, back.size(), file), back.size());
  EXPECT_EQ(back, "<" + text + ">");
  fclose(file);
}

} // namespace
