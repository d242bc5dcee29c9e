// SPDX-License-Identifier: MIT
// The real aufgaben-blatt asked for exercises to practise with (--ueben):
// each draw is the exercise that the rule of its manual page names in the
// list the search finds, written as the tutor writes it, byte for byte;
// a run of draws is the draws one by one; and what it refuses, it says.
#include "list_index.h"
#include "program.h"
#include "search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

const char *const kSheets = AUFGABEN_BLATT;

// The rule, written out here from the manual page: mix is SplitMix64's
// finaliser; draw i of start S takes v_k = mix(mix(mix(S) + i) + k) for k
// = 0, 1, ..., passes over those below 2^64 mod N, and is number 1 + v_k
// mod N.
uint64_t mix(uint64_t x) {
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

int64_t ruleNumber(uint64_t start, uint64_t draw, uint64_t count) {
  const auto below = static_cast<uint64_t>((static_cast<unsigned __int128>(1) << 64) % count);
  for (uint64_t k = 0;; ++k) {
    uint64_t value = mix(mix(mix(start) + draw) + k);
    if (value >= below)
      return static_cast<int64_t>(1 + value % count);
  }
}

// Takes a value of an exercise; returns it as "%.0f" writes it.
std::string whole(double value) {
  return std::to_string(static_cast<long long>(value));
}

// Takes an exercise; returns its text as the tutor writes it: the segment,
// the parts, the division points on one line, both distances. (Appended
// piece by piece: a chain of + makes GCC 12 warn falsely of an overlap.)
std::string tutorText(const Exercise &e) {
  std::string text;
  for (const std::string &piece :
       {std::string("Die Strecke zwischen A("), whole(e.a.x), std::string(" | "), whole(e.a.y),
        std::string(" | "), whole(e.a.z), std::string(") und B("), whole(e.b.x), std::string(" | "),
        whole(e.b.y), std::string(" | "), whole(e.b.z), std::string(")\nwird in "),
        std::to_string(e.parts), std::string(" gleiche Teile geteilt. Die Teilpunkte sind: \n")})
    text += piece;
  for (int k = 0; k <= e.parts; ++k) {
    for (const std::string &piece : {std::string("P"), std::to_string(k), std::string("("),
                                     whole(e.points.x[k]), std::string("|"), whole(e.points.y[k]),
                                     std::string("|"), whole(e.points.z[k]), std::string(") ")})
      text += piece;
  }
  for (const std::string &piece :
       {std::string("\nDer Abstand zwischen A und B ist: "), whole(e.distance),
        std::string("\nDer Abstand zwischen den Teilpunkte betraegt:"), whole(e.partDistance),
        std::string("\n")})
    text += piece;
  return text;
}

// The exercises within the bounds with one of the part counts (all for an
// empty set), in the order of the search.
std::vector<Exercise> keptList(SearchBounds bounds, const std::set<int32_t> &parts) {
  struct Keeping {
    const std::set<int32_t> *parts;
    std::vector<Exercise> list;
  } keeping{&parts, {}};
  searchExercises(
      bounds,
      [](const Exercise &e, void *context) {
        auto &k = *static_cast<Keeping *>(context);
        if (k.parts->empty() || k.parts->count(e.parts) > 0)
          k.list.push_back(e);
      },
      &keeping);
  return keeping.list;
}

// A command line and what it asks for: bounds, part counts, start, draws.
struct Asked {
  std::vector<std::string> arguments;
  SearchBounds bounds;
  std::set<int32_t> parts;
  uint64_t start;
  uint64_t first;
  uint64_t last;
};

// Each draw of a command line is the exercise of the rule's number among
// those kept, as the tutor writes it, an empty line between two: every
// drawn exercise has one of the part counts asked for.
TEST(PracticeProgram, WritesTheExerciseOfEachDrawAsTheTutorDoes) {
  const Asked cases[] = {
      {{"--ueben", "77"}, {-5, 5}, {}, 77, 1, 1},
      {{"--teile", "3", "--ueben", "77"}, {-5, 5}, {3}, 77, 1, 1},
      {{"--von", "-3", "--bis", "3", "--ueben", "0", "--ziehung", "1-40"}, {-3, 3}, {}, 0, 1, 40},
      {{"--von=-4", "--bis=4", "--teile=2,4", "--ziehung=5-300", "--ueben=123456789"},
       {-4, 4},
       {2, 4},
       123456789,
       5,
       300},
      {{"--von", "-4", "--bis", "4", "--teile", "3", "--ueben", "2026", "--ziehung", "1-300"},
       {-4, 4},
       {3},
       2026,
       1,
       300},
      // The largest start, and the last draws there are.
      {{"--von", "-6", "--bis", "6", "--teile", "3-5", "--ueben", "9223372036854775807",
        "--ziehung", "9223372036854775800-9223372036854775807"},
       {-6, 6},
       {3, 4, 5},
       INT64_MAX,
       INT64_MAX - 7,
       INT64_MAX},
      {{"--von", "0", "--bis", "12", "--ueben", "+5", "--ziehung", "20"}, {0, 12}, {}, 5, 20, 20},
  };
  for (const Asked &asked : cases) {
    std::vector<Exercise> list = keptList(asked.bounds, asked.parts);
    std::string expected;
    for (uint64_t draw = asked.first;; ++draw) {
      const Exercise &e = list[ruleNumber(asked.start, draw, list.size()) - 1];
      EXPECT_TRUE(asked.parts.empty() || asked.parts.count(e.parts) > 0);
      expected += tutorText(e);
      if (draw == asked.last)
        break;
      expected += "\n";
    }
    Finished run = runProgram(kSheets, "", asked.arguments);
    EXPECT_EQ(run.status, 0) << asked.arguments.back();
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output, platformLines(expected)) << asked.arguments.back();
  }
}

// The page asks for one draw at a time: a run of draws is those draws,
// and each run the same.
TEST(PracticeProgram, WritesARunOfDrawsAsTheDrawsOneByOne) {
  const std::vector<std::string> choice = {"--von", "-4", "--bis", "4", "--ueben", "31"};
  std::string oneByOne;
  for (int draw = 1; draw <= 12; ++draw) {
    std::vector<std::string> arguments = choice;
    arguments.insert(arguments.end(), {"--ziehung", std::to_string(draw)});
    Finished run = runProgram(kSheets, "", arguments);
    ASSERT_EQ(run.status, 0);
    if (draw > 1)
      oneByOne += platformLines("\n");
    oneByOne += run.output;
  }
  std::vector<std::string> arguments = choice;
  arguments.insert(arguments.end(), {"--ziehung", "1-12"});
  EXPECT_EQ(runProgram(kSheets, "", arguments).output, oneByOne);
  EXPECT_EQ(runProgram(kSheets, "", arguments).output, oneByOne);
}

// At the widest bounds too: each draw an exercise of the list with the
// part counts asked for, the one of the rule's number, as the tutor writes
// it.
TEST(PracticeProgram, DrawsAtTheWidestBounds) {
  const SearchBounds bounds{-1000, 100};
  ListFilter filter = everyExercise();
  for (int32_t parts = 0; parts < kDivisionPointCapacity; ++parts)
    filter.parts[parts] = parts >= 2 && parts <= 4;
  static ListIndex index;
  prepareList(bounds, index);
  const int64_t count = countList(index, filter);
  Finished run = runProgram(
      kSheets, "",
      {"--von", "-1000", "--bis", "100", "--teile", "2-4", "--ueben", "77", "--ziehung", "1-2"});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::string expected;
  for (uint64_t draw = 1; draw <= 2; ++draw) {
    int64_t number = ruleNumber(77, draw, static_cast<uint64_t>(count));
    Candidate candidate = pickExercise(index, filter, number);
    static Exercise exercise;
    ASSERT_TRUE(evaluateCandidate(candidate, exercise));
    EXPECT_GE(candidate.parts, 2);
    EXPECT_LE(candidate.parts, 4);
    EXPECT_EQ(rankInList(index, filter, candidate), number);
    if (draw > 1)
      expected += "\n";
    expected += tutorText(exercise);
  }
  EXPECT_EQ(run.output, platformLines(expected));
}

TEST(PracticeProgram, RefusesWithAClearMessage) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char *message;
  } cases[] = {
      {{"--ziehung", "3"}, 2, "„--ziehung“ gilt nur mit --ueben (mehr mit --help)"},
      {{"--ueben", "1", "--blatt", "2"},
       2,
       "„--ueben“ schreibt Aufgaben zum Selbstrechnen, kein Blatt; „--blatt“ passt nicht dazu "
       "(mehr mit --help)"},
      {{"--format", "html", "--ueben", "1"},
       2,
       "„--ueben“ schreibt Aufgaben zum Selbstrechnen, kein Blatt; „--format“ passt nicht dazu "
       "(mehr mit --help)"},
      {{"--ueben", "1", "--ohne-loesungen"},
       2,
       "„--ueben“ schreibt Aufgaben zum Selbstrechnen, kein Blatt; „--ohne-loesungen“ passt "
       "nicht dazu (mehr mit --help)"},
      {{"--alle", "--ueben", "1"},
       2,
       "„--ueben“ schreibt Aufgaben zum Selbstrechnen, kein Blatt; „--alle“ passt nicht dazu "
       "(mehr mit --help)"},
      {{"--ueben", "-1"},
       2,
       "„--ueben“ erwartet eine ganze Zahl ab 0 als Start der Folge, nicht „-1“ (mehr mit "
       "--help)"},
      {{"--ueben", "9223372036854775808"},
       2,
       "„--ueben“ erwartet eine ganze Zahl ab 0 als Start der Folge, nicht "
       "„9223372036854775808“ (mehr mit --help)"},
      {{"--ueben", "−7"},
       2,
       "„--ueben“ erwartet eine ganze Zahl ab 0 als Start der Folge, nicht „−7“ (mehr mit "
       "--help)"},
      {{"--ueben"}, 2, "„--ueben“ braucht einen Wert (mehr mit --help)"},
      {{"--ueben", "1", "--ueben", "2"}, 2, "„--ueben“ ist zweimal angegeben (mehr mit --help)"},
      {{"--ueben", "1", "--ziehung", "0"},
       2,
       "„--ziehung“ erwartet eine Nummer ab 1 wie 3 oder einen Bereich wie 1-10, nicht „0“ "
       "(mehr mit --help)"},
      {{"--ueben", "1", "--ziehung", "5-4"},
       2,
       "„--ziehung“ erwartet eine Nummer ab 1 wie 3 oder einen Bereich wie 1-10, nicht „5-4“ "
       "(mehr mit --help)"},
      {{"--ueben", "1", "--ziehung", "2-"},
       2,
       "„--ziehung“ erwartet eine Nummer ab 1 wie 3 oder einen Bereich wie 1-10, nicht „2-“ "
       "(mehr mit --help)"},
      {{"--ueben", "1", "--von", "4", "--bis", "-4"},
       2,
       "die Grenzen sind vertauscht: die untere Grenze 4 liegt über der oberen -4 (mehr mit "
       "--help)"},
      {{"--ueben", "1", "--von", "-2", "--bis", "2"},
       1,
       "zwischen -2 und 2 gibt es keine Aufgabe; weitere Grenzen geben welche, etwa --von -5 "
       "--bis 5"},
      {{"--ueben", "1", "--von", "-3", "--bis", "3", "--teile", "3-4"},
       1,
       "zwischen -3 und 3 gibt es keine Aufgabe mit n = 3 bis 4; es gibt n = 2"},
  };
  for (const auto &c : cases) {
    Finished run = runProgram(kSheets, "", c.arguments);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_EQ(run.output, "") << c.message;
    EXPECT_EQ(run.errors, platformLines(std::string("aufgaben-blatt: ") + c.message + "\n"));
  }
}

} // namespace
