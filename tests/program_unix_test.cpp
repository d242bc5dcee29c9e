// SPDX-License-Identifier: MIT
// The real program on descriptors that only Unix offers: outputs that fill
// up, and pipes that someone has left non-blocking.
#include "program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char *const kProgram = AUFGABEN_GENERATOR;

const std::string kNoSpace =
    "aufgaben-generator: Schreibfehler: kein Platz mehr auf dem Datentraeger\n";

// Takes a descriptor; returns the whole file behind it, from its start, or
// nothing if it is no regular file (/dev/full reads as endless zeros).
std::string fileText(int fd) {
  std::string text;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    return text;
  char buffer[65536];
  for (off_t at = 0;;) {
    ssize_t got = pread(fd, buffer, sizeof buffer, at);
    if (got <= 0)
      return text;
    text.append(buffer, static_cast<size_t>(got));
    at += got;
  }
}

// What became of a worksheet written to an output that fills up.
struct Filled {
  int status;
  std::string errors;
  std::string kept; // what the output holds afterwards
};

// Takes an output and a limit on the size of files (0: none); writes the
// worksheet at 0..20 (128 MB) to it and returns how that ended.
Filled fill(int output, rlim_t fileLimit) {
  int input = openInputFile("j0 20\n");
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  // Past the limit a write fails with EFBIG instead of ending the process:
  // SIGXFSZ is ignored, which the child inherits, and so is the limit.
  if (fileLimit != 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited{fileLimit, before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  Child child = startChild(kProgram, input, output, kPipe);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, SIG_DFL);
  close(input);
  Filled filled;
  filled.errors = readFor(child.error, 20000);
  filled.status = waitChild(child, 10000);
  close(child.error);
  filled.kept = fileText(output);
  close(output);
  return filled;
}

// Takes a size; runs the worksheet at 0..20 into a file on a tmpfs of that
// size, mounted in a mount namespace of a user namespace of its own (no
// root needed; util-linux's unshare, which also runs natively beside an
// emulated test), and returns how that ended; or status -2 if this system
// allows no such namespace.
Filled fillTmpfs(size_t bytes) {
  char script[] = "/tmp/aufgaben-tmpfs-XXXXXX";
  int fd = mkstemp(script);
  std::string text = "#!/bin/sh\n"
                     "dir=$(mktemp -d) || exit 99\n"
                     "trap 'rm -rf \"$dir\"' EXIT\n"
                     "unshare --user --map-root-user --mount sh -c '\n"
                     "  mount -t tmpfs -o size=" +
                     std::to_string(bytes) +
                     " tmpfs \"$0\" || exit 99\n"
                     "  printf \"j0 20\\n\" | \"$1\" >\"$0/blatt.txt\"\n"
                     "  status=$?\n"
                     "  cat \"$0/blatt.txt\"\n"
                     "  exit $status' \"$dir\" '" +
                     std::string(kProgram) + "'\n";
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
      fchmod(fd, 0700) != 0 || close(fd) != 0)
    return {-2, "", ""};
  Child child = startChild(script, kClosed, kPipe, kPipe);
  Filled filled;
  filled.kept = readFor(child.output, 60000);
  filled.errors = readFor(child.error, 1000);
  filled.status = waitChild(child, 10000);
  close(child.output);
  close(child.error);
  unlink(script);
  if (filled.status == 99)
    filled.status = -2;
  return filled;
}

// An output that fills up: the program stops at once with one line on
// standard error and status 1, and what it had written stands as it was
// written, nothing after the failure.
TEST(Program, ReportsAnOutputThatFillsUp) {
  const std::string worksheet = runProgram(kProgram, "j0 20\n").output;
  ASSERT_GT(worksheet.size(), 100'000'000u);
  const struct {
    const char *name;
    Filled filled;
    std::string errors;
    size_t kept; // bytes kept, or 0 for any number
  } rows[] = {
      {"/dev/full", fill(open("/dev/full", O_RDWR), 0), kNoSpace, 0},
      {"a file at its size limit (ulimit -f)", fill(fileno(tmpfile()), 1'000'000),
       "aufgaben-generator: Schreibfehler: die Datei darf nicht weiter wachsen\n", 1'000'000},
      {"a tmpfs of 1 MiB", fillTmpfs(1 << 20), kNoSpace, 1 << 20},
  };
  for (const auto &row : rows) {
    if (row.filled.status == -2) {
      ADD_FAILURE() << row.name << ": no user namespace for a tmpfs on this system";
      continue;
    }
    EXPECT_EQ(row.filled.status, 1) << row.name;
    EXPECT_EQ(row.filled.errors, row.errors) << row.name;
    if (row.kept != 0) {
      EXPECT_EQ(row.filled.kept.size(), row.kept) << row.name;
    }
    EXPECT_TRUE(worksheet.starts_with(row.filled.kept)) << row.name;
  }
}

// A reader on a socket (node's pipes to a child are sockets) that goes
// away with bytes unread, while the program is between two writes, leaves
// the socket reset, not broken: that is a reader gone too, quiet and with
// status 0. Whether bytes are left unread at that moment is a race, so the
// reader goes away twenty times, each time in the middle of reading.
TEST(Program, EndsQuietlyWhenItsReaderOnASocketGoesAway) {
  for (int run = 0; run < 20; ++run) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    int input = openInputFile("j-100 100\n");
    Child child = startChild(kProgram, input, ends[1], kPipe);
    close(input);
    close(ends[1]);
    std::string seen;
    while (seen.size() < 4'000'000 && readSome(ends[0], seen, 1000)) {
    }
    close(ends[0]);
    EXPECT_EQ(waitChild(child, 5000), 0) << "run " << run;
    EXPECT_EQ(readFor(child.error, 1000), "") << "run " << run;
    close(child.error);
  }
}

// aufgaben-blatt too says what stopped it, and fails.
TEST(SheetProgram, ReportsAFullDisk) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  Child child = startChild(AUFGABEN_BLATT, kClosed, full, kPipe, {"--alle"});
  close(full);
  EXPECT_EQ(readFor(child.error, 10000),
            "aufgaben-blatt: Schreibfehler: kein Platz mehr auf dem Datentraeger\n");
  EXPECT_EQ(waitChild(child, 5000), 1);
  close(child.error);
}

// A pseudo-terminal: the side a program writes to, and the side that reads
// what the terminal is given.
struct Terminal {
  int screen;
  int keyboard;
};

// Takes nothing; opens a pseudo-terminal, as a terminal emulator does.
Terminal openTerminal() {
  int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(terminal, 0);
  EXPECT_EQ(grantpt(terminal), 0);
  EXPECT_EQ(unlockpt(terminal), 0);
  int screen = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  EXPECT_GE(screen, 0);
  return {screen, terminal};
}

// Takes what a terminal was given; returns the lines it shows then, as a
// terminal without a width limit: a carriage return goes back to the
// start of the line, a line feed to the next line, and each character
// takes the place under the cursor. Blanks at the end of a line, and
// empty lines at the end, do not show.
std::vector<std::u32string> screenOf(std::string_view given) {
  std::vector<std::u32string> lines(1);
  size_t row = 0, column = 0;
  for (size_t i = 0; i < given.size();) {
    auto lead = static_cast<unsigned char>(given[i]);
    size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < given.size(); ++k)
      character = character << 6 | (static_cast<unsigned char>(given[i + k]) & 0x3F);
    i += length;
    if (character == '\r') {
      column = 0;
    } else if (character == '\n') {
      lines.resize(++row + 1);
      column = 0;
    } else {
      std::u32string &line = lines[row];
      if (line.size() <= column)
        line.resize(column + 1, U' ');
      line[column++] = character;
    }
  }
  for (std::u32string &line : lines)
    line.erase(line.find_last_not_of(U' ') + 1);
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

// Takes what a terminal was given; returns each percentage of the status
// line, in order.
std::vector<int> percentagesIn(const std::string &given) {
  static const std::regex percentage("… ([0-9]+) %");
  std::vector<int> found;
  for (auto at = std::sregex_iterator(given.begin(), given.end(), percentage);
       at != std::sregex_iterator(); ++at)
    found.push_back(std::stoi((*at)[1].str()));
  return found;
}

// The program at a terminal, its sheets or its message there too: the
// terminal shows them as on any other output, with nothing of the status
// line left in or before them (which showed meanwhile), whether the sheets
// are written in one go or in chunks with passes between them, a sheet is
// refused after counting, or a full disk ends the run.
TEST(SheetProgram, KeepsTheTerminalClean) {
  const struct {
    std::vector<std::string> arguments;
    bool full; // the sheets to /dev/full, not to the terminal
  } cases[] = {
      {{"--von", "-20", "--bis", "20"}, false},
      {{"--von", "-14", "--bis", "14", "--aufgaben", "100", "--blatt", "1-101", "--ohne-loesungen"},
       false},
      {{"--von", "-14", "--bis", "14", "--blatt", "99999999"}, false},
      {{"--von", "-16", "--bis", "16", "--alle"}, true},
  };
  for (const auto &c : cases) {
    const std::string line = c.arguments[0] + " " + c.arguments[1] + " ... " + c.arguments.back() +
                             (c.full ? " > /dev/full" : "");
    // What the same run writes to pipes, or for the full disk its message.
    Finished expected =
        c.full
            ? Finished{"", "aufgaben-blatt: Schreibfehler: kein Platz mehr auf dem Datentraeger\n",
                       1}
            : runProgram(AUFGABEN_BLATT, "", c.arguments);
    Terminal terminal = openTerminal();
    int full = open("/dev/full", O_WRONLY);
    Child child = startChild(AUFGABEN_BLATT, kClosed, c.full ? full : terminal.screen,
                             terminal.screen, c.arguments);
    close(terminal.screen);
    close(full);
    // The terminal's reads end when the program has closed its side.
    std::string given = readFor(terminal.keyboard, 120000);
    close(terminal.keyboard);
    EXPECT_EQ(waitChild(child, 5000), expected.status) << line;
    EXPECT_NE(given.find("Aufgaben werden gezählt … "), std::string::npos) << line;
    EXPECT_TRUE(screenOf(given) == screenOf(expected.output + expected.errors))
        << line << "\n"
        << given.substr(0, 2000);
  }
}

// Counting wide bounds takes a while: at a terminal, standard error shows
// how far the whole job has come, on one line whose percentage only grows,
// and is blank again at the end; anywhere else it stays quiet.
TEST(SheetProgram, ShowsProgressOnlyAtATerminal) {
  Terminal terminal = openTerminal();
  int nowhere = open("/dev/null", O_WRONLY);
  const std::vector<std::string> wide = {"--von",      "-16", "--bis",   "16",
                                         "--aufgaben", "100", "--blatt", "1-101"};
  Child child = startChild(AUFGABEN_BLATT, kClosed, nowhere, terminal.screen, wide);
  close(terminal.screen);
  std::string shown = readFor(terminal.keyboard, 30000);
  close(terminal.keyboard);
  EXPECT_EQ(waitChild(child, 5000), 0);
  EXPECT_TRUE(shown.starts_with("\rAufgaben werden gezählt … 0 %")) << shown;
  EXPECT_NE(shown.find("\rAufgaben werden geschrieben … "), std::string::npos) << shown;
  std::vector<int> percentages = percentagesIn(shown);
  EXPECT_TRUE(std::is_sorted(percentages.begin(), percentages.end())) << shown;
  EXPECT_GE(percentages.size(), 2u) << shown;
  EXPECT_TRUE(screenOf(shown).empty()) << shown;
  EXPECT_TRUE(shown.ends_with(" \r")) << shown;

  Finished quiet = runProgram(AUFGABEN_BLATT, "", {"--von", "-10", "--bis", "10"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.errors, "");
  close(nowhere);
}

// Takes a descriptor; makes it non-blocking, as a shell or an editor that
// shares a terminal or a pipe may leave it.
void makeNonBlocking(int fd) {
  ASSERT_EQ(fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK), 0);
}

// Takes nothing; returns the processor time, in seconds, that the children
// waited for so far have used.
double childrenSeconds() {
  rusage used{};
  getrusage(RUSAGE_CHILDREN, &used);
  return static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
         static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

// How long the program is kept waiting on a descriptor that is not ready,
// and the most processor time it may use meanwhile: waiting is done in
// poll, not by trying again and again. (Its whole work here takes some
// 20 ms natively and some 450 ms under qemu.)
constexpr int kKeptWaitingMs = 1500;
constexpr double kMostSecondsWhileWaiting = 1.0;

// A reader that comes late to a non-blocking output still gets every byte,
// and the program waits for it without burning the processor.
TEST(Program, KeepsEveryByteOnANonBlockingOutput) {
  int output[2];
  ASSERT_TRUE(makePipe(output));
  makeNonBlocking(output[1]);
  int answer = openInputFile("n");
  double before = childrenSeconds();
  Child child = startChild(kProgram, answer, output[1]);
  close(answer);
  close(output[1]);
  std::this_thread::sleep_for(std::chrono::milliseconds(kKeptWaitingMs));
  std::string seen = readFor(output[0], 20000);
  close(output[0]);
  EXPECT_EQ(waitChild(child, 10000), 0);
  EXPECT_LT(childrenSeconds() - before, kMostSecondsWhileWaiting);
  std::string expected = runProgram(kProgram, "n").output;
  EXPECT_EQ(seen.size(), expected.size());
  EXPECT_TRUE(seen == expected);
}

// A non-blocking input with nothing typed yet is no end of input: the
// program waits for the answer, and after it for a key, without burning
// the processor.
TEST(Program, WaitsOnANonBlockingInput) {
  int input[2];
  ASSERT_TRUE(makePipe(input));
  makeNonBlocking(input[0]);
  double before = childrenSeconds();
  Child child = startChild(kProgram, input[0], kPipe);
  close(input[0]);
  std::string seen;
  ASSERT_TRUE(readUntil(child.output, seen, "(j/n)?\n", 10000));
  EXPECT_EQ(readFor(child.output, kKeptWaitingMs / 2), "") << "nothing before the answer";
  ASSERT_EQ(write(input[1], "n", 1), 1);
  ASSERT_TRUE(readUntil(child.output, seen, "Bitte Taste druecken\n\n", 10000));
  EXPECT_EQ(readFor(child.output, kKeptWaitingMs / 2), "") << "nothing before a key";
  close(input[1]);
  seen += readFor(child.output, 20000);
  EXPECT_EQ(waitChild(child, 10000), 0);
  EXPECT_LT(childrenSeconds() - before, kMostSecondsWhileWaiting);
  std::string expected = runProgram(kProgram, "n").output;
  EXPECT_EQ(seen.size(), expected.size());
  EXPECT_TRUE(seen == expected);
}

} // namespace
