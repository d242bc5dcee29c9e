// SPDX-License-Identifier: MIT
// The real program, run over pipes: whole transcripts, the dialog as a
// person types it, and outputs that fail.
#include "program.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <unistd.h>

namespace {

const char *const kProgram = AUFGABEN_GENERATOR;

// The program's texts, as the dialog is to write them, with this system's
// line breaks.
const std::string kIntroduction = platformLines(
    "Dies ist ein A U F G A B E N - G E N E R A T O R (Aufgaben-Erstellungsprogramm)\n"
    "fuer Aufgaben der folgenden Form:\n\n"
    "Die 2 Punkte A(? | ? | ?) und B(? | ? | ?) teilen \n"
    "die durch sie gegebene Strecke in ? gleiche Teilstrecken (Teilpunkte)\n"
    "Wie lauten diese Teilpunkte P0, P1, ...\n"
    "und welchen Abstand haben diese Teilpunkte voneinander?\n"
    "Alle gegebenen und gesuchten Werte sind \"schoene\", ganze Zahlen\n"
    "d.h. liegen zwischen den Grenzen -5 und 5\n"
    "Obere Grenze darf nicht groesser als 100 sein !!\n"
    "Wollen Sie die Grenzen aendern (j/n)?\n");
const std::string kQuestionEnd = platformLines("(j/n)?\n");
const std::string kAskLower = platformLines("untere Grenze eingeben\n");
const std::string kAskUpper = platformLines("obere Grenze eingeben\n");
const std::string kAbort = platformLines("Obere Grenze groesser als 100: Programmabbruch\n");
const std::string kWait = platformLines("Bitte warten ........\n");
const std::string kNext = platformLines("Weitere Aufgabe mit Loesung: Bitte Taste druecken\n\n");
const std::string kFirstExercises[] = {
    platformLines("Die Strecke zwischen A(-5 | -4 | -3) und B(-2 | 2 | 3)\n"
                  "wird in 3 gleiche Teile geteilt. Die Teilpunkte sind: \n"
                  "P0(-5|-4|-3) P1(-4|-2|-1) P2(-3|0|1) P3(-2|2|3) \n"
                  "Der Abstand zwischen A und B ist: 9\n"
                  "Der Abstand zwischen den Teilpunkte betraegt:3\n"),
    platformLines("Die Strecke zwischen A(-5 | -4 | -3) und B(-1 | -2 | 1)\n"
                  "wird in 2 gleiche Teile geteilt. Die Teilpunkte sind: \n"
                  "P0(-5|-4|-3) P1(-3|-3|-1) P2(-1|-2|1) \n"
                  "Der Abstand zwischen A und B ist: 6\n"
                  "Der Abstand zwischen den Teilpunkte betraegt:3\n"),
    platformLines("Die Strecke zwischen A(-5 | -4 | -3) und B(-1 | 4 | 5)\n"
                  "wird in 2 gleiche Teile geteilt. Die Teilpunkte sind: \n"
                  "P0(-5|-4|-3) P1(-3|0|1) P2(-1|4|5) \n"
                  "Der Abstand zwischen A und B ist: 12\n"
                  "Der Abstand zwischen den Teilpunkte betraegt:6\n"),
};

// What a person types for Enter.
const std::string kEnter = platformLines("\n");

std::string closing(long long count) {
  return platformLines("Es gibt " + std::to_string(count) + " Aufgaben zum Ueben\n" +
                       "\n\nBitte Programm beenden mit ENTER\n");
}

bool endedWell(int status) {
  return status == 0;
}

// Takes a text and a piece; returns how often the piece occurs in it.
size_t occurrences(const std::string &text, const std::string &piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

// Reads a transcript from the first exercise on: each exercise must be
// written exactly as it should be for the values it states, those values
// must make a whole-number exercise within the bounds, and the exercises
// must come in the order of A.x, A.y, A.z, B.x, B.y, B.z, n.
struct Transcript {
  Transcript(const std::string &text, size_t at, long long lower, long long upper)
      : text(text), at(at), lower(lower), upper(upper) {}

  const std::string &text;
  size_t at;
  long long lower, upper;
  long long count = 0;
  std::map<long long, long long> byParts;

  bool take(const std::string &expected) {
    if (text.compare(at, expected.size(), expected) != 0)
      return false;
    at += expected.size();
    return true;
  }

  // Takes a whole number written as "%d" writes it.
  bool number(long long &value) {
    size_t start = at;
    if (at < text.size() && text[at] == '-')
      ++at;
    size_t digits = at;
    while (at < text.size() && isdigit(static_cast<unsigned char>(text[at])))
      ++at;
    if (at == digits || at - digits > 11 || (text[digits] == '0' && at - digits > 1))
      return false;
    value = std::stoll(text.substr(start, at - start));
    return true;
  }

  // Reads one exercise and its prompt; returns false, with a message, at
  // the first fault.
  testing::AssertionResult exercise(std::tuple<long long, long long, long long, long long,
                                               long long, long long, long long> &last) {
    long long a[3], b[3], n, distance, part;
    size_t start = at;
    auto fail = [&](const char *what) {
      return testing::AssertionFailure()
             << what << " in exercise " << count + 1 << ": " << text.substr(start, 300);
    };
    if (!(take("Die Strecke zwischen A(") && number(a[0]) && take(" | ") && number(a[1]) &&
          take(" | ") && number(a[2]) && take(") und B(") && number(b[0]) && take(" | ") &&
          number(b[1]) && take(" | ") && number(b[2]) && take(platformLines(")\nwird in ")) &&
          number(n) && take(platformLines(" gleiche Teile geteilt. Die Teilpunkte sind: \n"))))
      return fail("task");
    if (n < std::max(2LL, lower) || n > upper)
      return fail("part count");
    long long d[3];
    for (int axis = 0; axis < 3; ++axis) {
      d[axis] = b[axis] - a[axis];
      if (d[axis] % n != 0)
        return fail("step");
    }
    long long values[] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    for (int i = 0; i < 6; ++i) {
      if (values[i] < lower || values[i] > upper)
        return fail("bounds");
      for (int j = i + 1; j < 6; ++j)
        if (values[i] == values[j])
          return fail("repeated coordinate");
    }
    for (long long k = 0; k <= n; ++k) {
      std::string point = "P";
      point += std::to_string(k);
      for (int axis = 0; axis < 3; ++axis) {
        point += axis == 0 ? "(" : "|";
        point += std::to_string(a[axis] + k * (d[axis] / n));
      }
      point += ") ";
      if (!take(point))
        return fail("division point");
    }
    if (!(take(platformLines("\nDer Abstand zwischen A und B ist: ")) && number(distance) &&
          take(platformLines("\nDer Abstand zwischen den Teilpunkte betraegt:")) && number(part) &&
          take(platformLines("\n")) && take(kNext)))
      return fail("distances");
    if (distance * distance != d[0] * d[0] + d[1] * d[1] + d[2] * d[2] || part * n != distance)
      return fail("distance values");
    auto key = std::make_tuple(a[0], a[1], a[2], b[0], b[1], b[2], n);
    if (count > 0 && !(last < key))
      return fail("order");
    last = key;
    ++count;
    ++byParts[n];
    return testing::AssertionSuccess();
  }

  // Reads exercises up to the closing count, and the closing texts.
  testing::AssertionResult rest() {
    std::tuple<long long, long long, long long, long long, long long, long long, long long> last;
    while (text.compare(at, 8, "Es gibt ") != 0 && at < text.size()) {
      testing::AssertionResult ok = exercise(last);
      if (!ok)
        return ok;
    }
    if (!take(closing(count)) || at != text.size())
      return testing::AssertionFailure() << "closing: " << text.substr(at, 200);
    return testing::AssertionSuccess();
  }
};

TEST(Program, WritesTheWholeDefaultWorksheet) {
  Finished run = runProgram(kProgram, "n");
  ASSERT_TRUE(endedWell(run.status));
  EXPECT_EQ(run.errors, "");
  std::string start = kIntroduction + kWait + kFirstExercises[0] + kNext + kFirstExercises[1] +
                      kNext + kFirstExercises[2] + kNext;
  ASSERT_EQ(run.output.substr(0, start.size()), start);
  Transcript transcript{run.output, (kIntroduction + kWait).size(), -5, 5};
  ASSERT_TRUE(transcript.rest());
  EXPECT_EQ(transcript.count, 4896);
  EXPECT_EQ(transcript.byParts, (std::map<long long, long long>{{2, 3024}, {3, 1440}, {4, 432}}));
}

// Transcripts without exercises, written out in full.
TEST(Program, WritesTheDialogTextsExactly) {
  using namespace std::string_literals;
  const std::string asked = kIntroduction + kAskLower + kAskUpper;
  const struct {
    std::string input;
    std::string output;
  } cases[] = {
      {"j-2 2\n", asked + kWait + closing(0)},
      {"j-5 1", asked + kWait + closing(0)},
      {"j0 101\n", asked + kAbort},
      {"j-1000 101", asked + kAbort},
      {"j0 99999999999\n", asked + kAbort},
      // the lower bound fails at the second sign and stays -5; the upper is -3
      {"j--3 3", asked + kWait + closing(0)},
      {"j+-3 3", asked + kWait + closing(0)},
      // beyond 32 bits a number saturates
      {"j99999999999 100", asked + kWait + closing(0)},
      {"j2147483647 100\n", asked + kWait + closing(0)},
      {"j-2147483648 -2147483600\n", asked + kWait + closing(0)},
      {"j\r\n-2\r\n2\r\n", asked + kWait + closing(0)},
      {"j3\0 2"s, asked + kWait + closing(0)}, // the upper bound fails and stays 5
  };
  for (const auto &c : cases) {
    Finished run = runProgram(kProgram, c.input);
    EXPECT_TRUE(endedWell(run.status)) << c.input;
    EXPECT_EQ(run.output, c.output) << c.input;
    EXPECT_EQ(run.errors, "") << c.input;
  }
}

// Answers and bounds, each with the number of exercises the run must show.
TEST(Program, ShowsEveryExerciseForTheBoundsTyped) {
  using namespace std::string_literals;
  const struct {
    std::string input;
    bool asks;
    long long lower, upper, count;
  } cases[] = {
      {"", false, -5, 5, 4896},
      {"J-3 3\n", false, -5, 5, 4896},
      {"\nj-3 3\n", false, -5, 5, 4896},
      {" ", false, -5, 5, 4896},
      {"\0"s, false, -5, 5, 4896},
      {"\xe4", false, -5, 5, 4896},
      {"j", true, -5, 5, 4896},
      {"jx", true, -5, 5, 4896},
      {"j-3 3\n", true, -3, 3, 96},
      {"j\t-3\v\f3 ", true, -3, 3, 96},
      {"j-03 +3", true, -3, 3, 96},
      {"j\r\n-3\r\n3\r\n", true, -3, 3, 96},
      {"j0 10\n", true, 0, 10, 4896},
      {"j1 10\n", true, 1, 10, 2256},
      {"j3 10\n", true, 3, 10, 48}, // end of input, or a sign alone, keep a bound at its default
      {"j-3\n", true, -3, 5, 960},
      {"j+\n3\n", true, -5, 3, 960},
      // a NUL byte is no white space: both bounds stay
      {"j\0-2 2"s, true, -5, 5, 4896},
  };
  for (const auto &c : cases) {
    Finished run = runProgram(kProgram, c.input);
    EXPECT_TRUE(endedWell(run.status)) << c.input;
    std::string start = kIntroduction + (c.asks ? kAskLower + kAskUpper : "") + kWait;
    ASSERT_EQ(run.output.substr(0, start.size()), start) << c.input;
    Transcript transcript{run.output, start.size(), c.lower, c.upper};
    EXPECT_TRUE(transcript.rest()) << c.input;
    EXPECT_EQ(transcript.count, c.count) << c.input;
  }
}

// Input that ends at any point of a typed dialog: what has been read counts,
// the rest keeps its default, and the run goes through to its end.
TEST(Program, RunsToTheEndWhereverInputEnds) {
  const std::string script = "j-3 3\nab";
  const struct {
    bool asks;
    long long lower, upper, count;
  } after[] = {
      {false, -5, 5, 4896}, // nothing
      {true, -5, 5, 4896},  // j
      {true, -5, 5, 4896},  // j-
      {true, -3, 5, 960},   // j-3
      {true, -3, 5, 960},   // j-3 and a blank
      {true, -3, 3, 96},    // j-3 3
      {true, -3, 3, 96},    // j-3 3 and a line break
      {true, -3, 3, 96},    // one key
      {true, -3, 3, 96},    // two keys
  };
  for (size_t length = 0; length <= script.size(); ++length) {
    const auto &expected = after[length];
    Finished run = runProgram(kProgram, script.substr(0, length));
    EXPECT_TRUE(endedWell(run.status)) << length;
    std::string start = kIntroduction + (expected.asks ? kAskLower + kAskUpper : "") + kWait;
    ASSERT_EQ(run.output.substr(0, start.size()), start) << length;
    Transcript transcript{run.output, start.size(), expected.lower, expected.upper};
    EXPECT_TRUE(transcript.rest()) << length;
    EXPECT_EQ(transcript.count, expected.count) << length;
  }
}

TEST(Program, WritesTheSameWorksheetWhetherKeysArriveOrInputEnds) {
  Finished ended = runProgram(kProgram, "n");
  Finished keyed = runProgram(kProgram, "n" + std::string(6000, 'x'));
  EXPECT_TRUE(endedWell(keyed.status));
  EXPECT_EQ(keyed.output, ended.output);
}

// A person at the keyboard: each text is there before the program waits,
// and the program waits after each exercise.
TEST(Program, WaitsForAKeyAfterEachExercise) {
  Child child = startChild(kProgram);
  std::string seen;
  ASSERT_TRUE(readUntil(child.output, seen, kQuestionEnd, 10000));
  EXPECT_EQ(seen, kIntroduction);
  EXPECT_EQ(readFor(child.output, 300), "") << "nothing before the answer";
  ASSERT_EQ(write(child.input, "n", 1), 1);
  seen.clear();
  ASSERT_TRUE(readUntil(child.output, seen, kNext, 10000));
  EXPECT_EQ(seen, kWait + kFirstExercises[0] + kNext);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(readFor(child.output, 300), "") << "no exercise before a key";
    ASSERT_EQ(write(child.input, "x", 1), 1);
    seen.clear();
    ASSERT_TRUE(readUntil(child.output, seen, kNext, 10000));
    EXPECT_EQ(seen, kFirstExercises[i] + kNext);
  }
  // The other 4893 exercises, then the count and the last wait.
  ASSERT_EQ(write(child.input, std::string(4894, 'x').data(), 4894), 4894);
  seen.clear();
  ASSERT_TRUE(readUntil(child.output, seen, closing(4896), 20000));
  EXPECT_EQ(readFor(child.output, 300), "");
  EXPECT_EQ(waitChild(child, 0), -1) << "ended before the last key";
}

// A person at a console, where each Enter arrives as this system's line
// break. The Enter after the answer is still pending and ends the first
// pause, so two exercises come; after that each Enter brings exactly one.
TEST(Program, ShowsOneExerciseForEachEnter) {
  Child child = startChild(kProgram);
  std::string seen;
  ASSERT_TRUE(readUntil(child.output, seen, kQuestionEnd, 10000));
  const std::string answer = "n" + kEnter;
  ASSERT_EQ(write(child.input, answer.data(), answer.size()), static_cast<int>(answer.size()));
  std::string shown;
  ASSERT_TRUE(readUntil(child.output, shown, kFirstExercises[1] + kNext, 10000));
  EXPECT_EQ(shown, kWait + kFirstExercises[0] + kNext + kFirstExercises[1] + kNext);
  for (int enter = 1; enter <= 20; ++enter) {
    EXPECT_EQ(readFor(child.output, 200), "") << "nothing before Enter " << enter;
    ASSERT_EQ(write(child.input, kEnter.data(), kEnter.size()), static_cast<int>(kEnter.size()));
    std::string next;
    ASSERT_TRUE(readUntil(child.output, next, kNext, 10000)) << enter;
    if (enter == 1) {
      EXPECT_EQ(next, kFirstExercises[2] + kNext);
    }
    EXPECT_TRUE(next.ends_with(kNext) && occurrences(next, kNext) == 1)
        << "one exercise for Enter " << enter << ": " << next;
    shown += next;
  }
  EXPECT_EQ(readFor(child.output, 200), "");
  close(child.input);
  shown += readFor(child.output, 20000);
  Transcript transcript{shown, kWait.size(), -5, 5};
  EXPECT_TRUE(transcript.rest());
  EXPECT_EQ(transcript.count, 4896);
  EXPECT_TRUE(endedWell(waitChild(child, 10000)));
}

TEST(Program, EndsAfterTheLastKey) {
  Child child = startChild(kProgram);
  ASSERT_EQ(write(child.input, ("n" + std::string(4896, 'x')).data(), 4897), 4897);
  std::string seen;
  ASSERT_TRUE(readUntil(child.output, seen, closing(4896), 20000));
  ASSERT_EQ(write(child.input, kEnter.data(), kEnter.size()), static_cast<int>(kEnter.size()));
  EXPECT_EQ(readFor(child.output, 10000), "");
  EXPECT_TRUE(endedWell(waitChild(child, 10000)));
  close(child.input);
}

TEST(Program, AsksForEachBoundBeforeReadingIt) {
  Child child = startChild(kProgram);
  std::string seen;
  ASSERT_TRUE(readUntil(child.output, seen, kQuestionEnd, 10000));
  ASSERT_EQ(write(child.input, "j", 1), 1);
  seen.clear();
  ASSERT_TRUE(readUntil(child.output, seen, kAskLower, 10000));
  EXPECT_EQ(seen, kAskLower);
  ASSERT_EQ(write(child.input, "-3", 2), 2);
  EXPECT_EQ(readFor(child.output, 300), "") << "the number may go on";
  ASSERT_EQ(write(child.input, kEnter.data(), kEnter.size()), static_cast<int>(kEnter.size()));
  seen.clear();
  ASSERT_TRUE(readUntil(child.output, seen, kAskUpper, 10000));
  EXPECT_EQ(seen, kAskUpper);
  const std::string upper = "3" + kEnter;
  ASSERT_EQ(write(child.input, upper.data(), upper.size()), static_cast<int>(upper.size()));
  // The line break after the upper bound is still pending: it ends the first
  // pause at once, and the second exercise follows.
  seen.clear();
  ASSERT_TRUE(readUntil(child.output, seen, kNext, 10000));
  ASSERT_TRUE(readUntil(child.output, seen, kNext + "Die", 10000));
  ASSERT_TRUE(readUntil(child.output, seen, platformLines("betraegt:3\n") + kNext, 10000));
  EXPECT_EQ(seen.find(kWait), 0u);
  EXPECT_TRUE(seen.ends_with(kNext) && occurrences(seen, kNext) == 2) << seen;
  EXPECT_EQ(readFor(child.output, 300), "");
  close(child.input);
  std::string rest = seen + readFor(child.output, 20000);
  Transcript transcript{rest, kWait.size(), -3, 3};
  EXPECT_TRUE(transcript.rest());
  EXPECT_EQ(transcript.count, 96);
  EXPECT_TRUE(endedWell(waitChild(child, 10000)));
}

// Whoever reads the output goes away (`| head`, a pager that quits): the
// program ends at once, quietly and with 0.
TEST(Program, EndsQuietlyWhenItsReaderGoesAway) {
  const char *inputs[] = {"n", "j-100 100\n", "j-2147483648 100\n", "j-2147483648 2\n"};
  for (const char *input : inputs) {
    int file = openInputFile(input);
    Child child = startChild(kProgram, file, kPipe, kPipe);
    close(file);
    std::string seen;
    ASSERT_TRUE(readUntil(child.output, seen, kNext, 10000)) << input;
    close(child.output);
    EXPECT_TRUE(endedWell(waitChild(child, 5000))) << input;
    EXPECT_EQ(readFor(child.error, 1000), "") << input;
    close(child.error);
  }
}

// An output that cannot take the worksheet is no success: one line on
// standard error says why, and the status is 1.
TEST(Program, ReportsAnOutputThatIsClosed) {
  int empty = openInputFile("");
  Child child = startChild(kProgram, empty, kClosed, kPipe);
  close(empty);
  EXPECT_EQ(readFor(child.error, 5000),
            platformLines("aufgaben-generator: Schreibfehler: die Ausgabe ist geschlossen oder "
                          "nicht zum Schreiben offen\n"));
  EXPECT_EQ(waitChild(child, 5000), 1);
  close(child.error);
}

// Without standard input, as after `aufgaben-generator <&-`, every read
// finds the end: the whole default worksheet, as with an empty input.
TEST(Program, RunsToTheEndWhenItsInputIsClosed) {
  Child child = startChild(kProgram, kClosed, kPipe);
  std::string seen = readFor(child.output, 20000);
  EXPECT_TRUE(endedWell(waitChild(child, 5000)));
  std::string expected = runProgram(kProgram, "").output;
  EXPECT_EQ(seen.size(), expected.size());
  EXPECT_TRUE(seen == expected);
}

} // namespace
