// SPDX-License-Identifier: MIT
// The real aufgaben-blatt, run as a teacher runs it: a sheet and its key
// byte for byte, runs of sheets against the search, every refusal, the
// HTML page, and the Moodle export read with Moodle's own grammar for
// cloze questions.
#include "counts.h"
#include "program.h"
#include "reference_code.h"
#include "reference_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char *const kSheets = AUFGABEN_BLATT;

// The numbered list of every exercise within the bounds, as the search
// finds them.
std::vector<Exercise> listOf(SearchBounds bounds) {
  std::vector<Exercise> list;
  searchEveryCandidate(
      bounds,
      [](const Exercise &e, void *context) {
        static_cast<std::vector<Exercise> *>(context)->push_back(e);
      },
      &list);
  return list;
}

// The same list from the search the program uses, which search_test checks
// against every candidate: fast enough for the 17.088 exercises at -6..6.
std::vector<Exercise> searchedListOf(SearchBounds bounds) {
  std::vector<Exercise> list;
  searchExercises(
      bounds,
      [](const Exercise &e, void *context) {
        static_cast<std::vector<Exercise> *>(context)->push_back(e);
      },
      &list);
  return list;
}

// Takes a value of an exercise; returns it as "%.0f" writes it.
std::string whole(double value) {
  return std::to_string(static_cast<long long>(value));
}

// Takes an exercise; returns its given points and n as a sheet gives them.
std::string given(const Exercise &e) {
  return "A(" + whole(e.a.x) + " | " + whole(e.a.y) + " | " + whole(e.a.z) + "), B(" +
         whole(e.b.x) + " | " + whole(e.b.y) + " | " + whole(e.b.z) +
         "), n = " + std::to_string(e.parts);
}

// Takes an exercise; returns its division points as the program writes
// them, each followed by a blank.
std::string divisionPoints(const Exercise &e) {
  std::string points;
  for (int k = 0; k <= e.parts; ++k) {
    points += 'P';
    points += std::to_string(k);
    points += '(';
    points += whole(e.points.x[k]) + "|" + whole(e.points.y[k]) + "|" + whole(e.points.z[k]);
    points += ") ";
  }
  return points;
}

std::string distances(const Exercise &e) {
  return "Länge der Strecke AB: " + whole(e.distance) +
         ", Abstand benachbarter Teilpunkte: " + whole(e.partDistance);
}

// Takes an exercise; returns the step from one division point to the next,
// (B - A) / n, worked out here.
std::string step(const Exercise &e) {
  return "Schritt (B − A)/n = (" + whole((e.b.x - e.a.x) / e.parts) + " | " +
         whole((e.b.y - e.a.y) / e.parts) + " | " + whole((e.b.z - e.a.z) / e.parts) + ")";
}

// Takes a text and a separator; returns the pieces between them.
std::vector<std::string> split(const std::string &text, const std::string &separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos;
       at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// Takes the bounds, K, the order's digit (gemischt 0, liste 1), the sheet,
// its group's letter (1 for A) and the part counts kept; returns its
// Kennung by the rule.
std::string kennung(int lower, int upper, int perSheet, int order, long long sheet, int group = 0,
                    const std::set<int> &parts = {}) {
  ReferenceCode code;
  code.lower = lower;
  code.upper = upper;
  code.perSheet = perSheet;
  code.order = order;
  code.sheet = sheet;
  code.group = group;
  code.parts = parts;
  return referenceCode(code);
}

// The last sheet at -3..3 with two exercises a sheet in the list's order:
// the 48th of 48, with the exercises numbered 48 and 96, and its key on a
// page of its own. The pupil's sheet has its title, its name, the fields
// to fill in, the points (n a task), each task headed with its place and
// points, and its Kennung at the foot; no bounds, no number in the list,
// no count of sheets. The key keeps the numbers in the list.
TEST(SheetProgram, WritesASheetAndItsKeyExactly) {
  Finished run = runProgram(
      kSheets, "",
      {"--von", "-3", "--bis", "3", "--aufgaben", "2", "--blatt", "48", "--folge", "liste"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  // Room to work for n = 2: a line for the step, one for P1, one for the
  // distance, and one more.
  const std::string room = "\n\n\n\n";
  const std::string code = kennung(-3, 3, 2, 1, 48);
  EXPECT_EQ(
      run.output,
      platformLines("Teilpunkte einer Strecke im Raum\n"
                    "Blatt 48\n"
                    "\n"
                    "Name: ______________  Klasse: ______________  Datum: ______________\n"
                    "Punkte: ___ / 4\n"
                    "\n"
                    "Teile die Strecke AB in n gleich lange Teile. Gib die Teilpunkte an und\n"
                    "den Abstand benachbarter Teilpunkte.\n"
                    "\n"
                    "Aufgabe 1 (2 Punkte)\n"
                    "A(0 | -1 | 1), B(2 | 3 | -3), n = 2\n" +
                    room +
                    "Aufgabe 2 (2 Punkte)\n"
                    "A(3 | 2 | 1), B(-1 | 0 | -3), n = 2\n" +
                    room + "Kennung: " + code +
                    "\n"
                    "\fLösungen zu Blatt 48\n"
                    "Teilpunkte einer Strecke im Raum\n"
                    "Blatt 48 von 48 · Grenzen -3 bis 3 · 2 von 96 Aufgaben\n"
                    "Kennung: " +
                    code +
                    "\n"
                    "\n"
                    "Nr. 48 (Aufgabe 1)\n"
                    "    Schritt (B − A)/n = (1 | 2 | -2)\n"
                    "    P0(0|-1|1) P1(1|1|-1) P2(2|3|-3)\n"
                    "    Länge der Strecke AB: 6, Abstand benachbarter Teilpunkte: 3\n"
                    "\n"
                    "Nr. 96 (Aufgabe 2)\n"
                    "    Schritt (B − A)/n = (-2 | -1 | -2)\n"
                    "    P0(3|2|1) P1(1|1|-1) P2(-1|0|-3)\n"
                    "    Länge der Strecke AB: 6, Abstand benachbarter Teilpunkte: 3\n"
                    "\n"));
}

// Takes a text and a piece; returns how often the piece occurs in it.
size_t occurrences(const std::string &text, const std::string &piece) {
  size_t found = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++found;
  return found;
}

// Runs of sheets in the list's order: each sheet on a page of its own,
// then each key; every sheet holds just its own exercises, as many as its
// size, and its key their solutions, where sheet S holds the numbers S,
// S + T, ... and the search gives each number's exercise. Among them a run of more sheets
// than are gathered at once (two chunks, with sheets of 100 and of 99
// exercises), and one of wide exercises, whose key lines are folded.
TEST(SheetProgram, WritesRunsOfSheetsThenTheirKeys) {
  const struct {
    int lower, upper;
    long long perSheet, first, last;
  } cases[] = {
      {-4, 4, 30, 2, 4},
      {-6, 6, 100, 70, 171},
      {15, 50, 3, 2, 3},
  };
  for (const auto &c : cases) {
    const std::vector<Exercise> list = searchedListOf({c.lower, c.upper});
    const long long total = static_cast<long long>(list.size());
    const long long sheets = (total + c.perSheet - 1) / c.perSheet;
    ASSERT_GE(sheets, c.last);
    const std::string range = std::to_string(c.first) + "-" + std::to_string(c.last);
    Finished run = runProgram(kSheets, "",
                              {"--von", std::to_string(c.lower), "--bis", std::to_string(c.upper),
                               "--aufgaben", std::to_string(c.perSheet), "--blatt", range,
                               "--folge", "liste"});
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> pages = split(run.output, "\f");
    const long long count = c.last - c.first + 1;
    ASSERT_EQ(pages.size(), static_cast<size_t>(2 * count)) << range;
    for (long long sheet = c.first; sheet <= c.last; ++sheet) {
      const std::string &tasks = pages[static_cast<size_t>(sheet - c.first)];
      std::string key = pages[static_cast<size_t>(sheet - c.first + count)];
      const long long size = (total - sheet) / sheets + 1;
      const std::string of = "Blatt " + germanCount(sheet) + " von " + germanCount(sheets);
      const std::string facts = of + " · Grenzen " + std::to_string(c.lower) + " bis " +
                                std::to_string(c.upper) + " · " + germanCount(size) + " von " +
                                germanCount(total) + " Aufgaben\n";
      // The pupil's sheet: no bounds, no number in the list, no count of
      // sheets.
      EXPECT_TRUE(tasks.starts_with(
          platformLines("Teilpunkte einer Strecke im Raum\nBlatt " + germanCount(sheet) + "\n\n")))
          << tasks.substr(0, 200);
      for (const char *machine : {"Nr.", " von ", "Grenzen", "--"})
        EXPECT_EQ(tasks.find(machine), std::string::npos) << machine << " on " << of;
      EXPECT_TRUE(key.starts_with(platformLines("Lösungen zu Blatt " + germanCount(sheet) +
                                                "\nTeilpunkte einer Strecke im Raum\n" + facts)))
          << of;
      EXPECT_EQ(occurrences(tasks, platformLines("\nAufgabe ")), static_cast<size_t>(size)) << of;
      long long points = 0;
      EXPECT_EQ(occurrences(key, " (Aufgabe "), static_cast<size_t>(size)) << of;
      // A folded line of points goes on, indented, with a point past P0.
      std::vector<std::string> folded = split(key, platformLines("\n    P"));
      key = folded[0];
      for (size_t i = 1; i < folded.size(); ++i)
        key += (folded[i].starts_with("0") ? platformLines("\n    P") : " P") + folded[i];
      long long position = 1;
      for (long long number = sheet; number <= total; number += sheets, ++position) {
        const Exercise &e = list[static_cast<size_t>(number - 1)];
        const std::string nr = "Nr. " + germanCount(number);
        std::string task = platformLines("Aufgabe " + std::to_string(position) + " (" +
                                         std::to_string(e.parts) + " Punkte)\n" + given(e) + "\n");
        EXPECT_NE(tasks.find(task), std::string::npos) << task;
        points += e.parts;
        std::string points = divisionPoints(e);
        points.pop_back();
        std::string solution =
            platformLines(nr + " (Aufgabe " + std::to_string(position) + ")\n    " + step(e) +
                          "\n    " + points + "\n    " + distances(e) + "\n");
        EXPECT_NE(key.find(solution), std::string::npos) << solution;
      }
      EXPECT_NE(tasks.find(platformLines("\nPunkte: ___ / " + germanCount(points) + "\n")),
                std::string::npos)
          << of;
    }
  }
}

// Without the key: the sheets alone, in each form. As text, the very
// pages of the run with the key, up to its first key; as HTML no key;
// in Moodle XML the same questions, without the worked solution.
TEST(SheetProgram, LeavesOutTheKey) {
  const std::vector<std::string> run = {"--von", "-3",      "--bis", "3",       "--aufgaben",
                                        "8",     "--blatt", "2-3",   "--folge", "gemischt"};
  const struct {
    const char *format;
    const char *keyStart; // what the key begins with, and only the key holds
  } cases[] = {
      {"text", "\fLösungen zu Blatt 2"},
      {"html", "Lösungen zu Blatt 2<"},
      {"moodle", "<generalfeedback"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> arguments = run;
    arguments.insert(arguments.end(), {"--format", c.format});
    Finished with = runProgram(kSheets, "", arguments);
    arguments.push_back("--ohne-loesungen");
    Finished without = runProgram(kSheets, "", arguments);
    ASSERT_EQ(with.status, 0) << with.errors;
    ASSERT_EQ(without.status, 0) << without.errors;
    size_t keyAt = with.output.find(c.keyStart);
    ASSERT_NE(keyAt, std::string::npos) << c.format;
    EXPECT_EQ(without.output.find(c.keyStart), std::string::npos) << c.format;
    EXPECT_EQ(without.output.find("Lösungen"), std::string::npos) << c.format;
    if (std::string(c.format) == "text") {
      EXPECT_EQ(without.output, with.output.substr(0, keyAt));
    } else if (std::string(c.format) == "moodle") {
      EXPECT_EQ(occurrences(without.output, "<question type=\"cloze\">"), 16u);
    }
  }
}

// The text printed as it is: no line wider than 72 characters (UTF-8, a
// character is a byte that does not continue another), with the long lines
// of division points at wide bounds and the whole list among them; and
// nothing lost by the folds: each solution's points are all there.
TEST(SheetProgram, KeepsTextLinesTo72Characters) {
  const std::vector<std::string> lines[] = {
      {},
      {"--von", "15", "--bis", "50", "--aufgaben", "100", "--blatt", "2-3", "--folge", "gemischt"},
      {"--von", "-3", "--bis", "3", "--alle"},
  };
  for (const auto &arguments : lines) {
    Finished run = runProgram(kSheets, "", arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(run.output.empty());
    size_t widest = 0, width = 0, folds = 0;
    for (char c : run.output) {
      if (c == '\n' || c == '\r' || c == '\f') {
        width = 0;
        continue;
      }
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
        widest = std::max(widest, ++width);
    }
    EXPECT_LE(widest, 72u) << arguments.size();
    // A folded line of points goes on indented, with a point past P0.
    const std::string fold = "\n    P";
    for (size_t at = run.output.find(fold); at != std::string::npos;
         at = run.output.find(fold, at + 1))
      folds += run.output[at + fold.size()] != '0';
    if (arguments.size() == 8) {
      EXPECT_GT(folds, 0u) << "no points folded at n up to 50";
    }
  }
}

// What the walk keeps of the numbers a sheet wants.
struct Wanted {
  std::map<long long, Exercise> exercises;
};

bool keepWanted(int64_t number, const Candidate &candidate, void *context) {
  auto &exercises = static_cast<Wanted *>(context)->exercises;
  auto found = exercises.find(number);
  if (found != exercises.end())
    evaluateCandidate(candidate, found->second);
  return false;
}

void none(const Exercise &, void *) {}

// At wider bounds, where a sheet's exercises are picked one by one, the
// sheet in the list's order holds the exercises the walk of the search
// numbers S, S + T, ...,
// the last sheet too, and names the walk's N.
TEST(SheetProgram, WritesASheetOfWideBoundsAsTheWalkNumbersIt) {
  const SearchBounds bounds{-15, 15};
  const long long perSheet = 12;
  Wanted counted;
  const long long total = searchNumbered(bounds, keepWanted, none, &counted);
  const long long sheets = (total + perSheet - 1) / perSheet;
  for (long long sheet : {5000LL, sheets}) {
    Wanted wanted;
    for (long long number = sheet; number <= total; number += sheets)
      wanted.exercises[number] = {};
    ASSERT_EQ(searchNumbered(bounds, keepWanted, none, &wanted), total);
    const std::string sheetText = std::to_string(sheet);
    Finished run = runProgram(kSheets, "",
                              {"--von", "-15", "--bis", "15", "--aufgaben", "12", "--blatt",
                               sheetText.c_str(), "--folge", "liste"});
    ASSERT_EQ(run.status, 0) << run.errors;
    long long position = 1;
    for (const auto &[number, e] : wanted.exercises) {
      const std::string nr = "Nr. " + germanCount(number);
      std::string task = platformLines("Aufgabe " + std::to_string(position) + " (" +
                                       std::to_string(e.parts) + " Punkte)\n" + given(e) + "\n");
      EXPECT_NE(run.output.find(task), std::string::npos) << task;
      // The key: the step, the points (whose line may fold), the distances.
      const std::string points = divisionPoints(e);
      size_t solution =
          run.output.find(platformLines(nr + " (Aufgabe " + std::to_string(position++) + ")\n    " +
                                        step(e) + "\n    " + points.substr(0, points.find(' '))));
      ASSERT_NE(solution, std::string::npos) << nr;
      EXPECT_EQ(run.output.find("    " + distances(e), solution),
                run.output.find("    Länge", solution))
          << nr;
    }
    EXPECT_GE(position, 12);
    // The key names N, on a line that is folded.
    std::string flat = run.output;
    std::erase(flat, '\r');
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    EXPECT_NE(flat.find(" · Grenzen -15 bis 15 · " + std::to_string(position - 1) + " von " +
                        germanCount(total) + " Aufgaben"),
              std::string::npos);
  }
}

// A task as a sheet prints it, with its number in the list from the key:
// A, B, n and its points.
struct PrintedTask {
  long long number;
  std::array<long long, 6> points; // A.x, A.y, A.z, B.x, B.y, B.z
  int parts;
  int value; // its points
};

// A sheet as printed: the line of its key that says where it comes from,
// its Kennung, and its tasks.
struct PrintedSheet {
  std::string facts;
  std::string identifier;
  std::vector<PrintedTask> tasks;
};

// Takes a page of the text form; returns its lines, without CR.
std::vector<std::string> linesOf(const std::string &page) {
  std::vector<std::string> lines = split(page, "\n");
  for (std::string &line : lines)
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
  return lines;
}

// Takes the text form of a run of sheets with their keys; reads it back as
// a reader of the pages would, line by line: each sheet's tasks, with
// their numbers in the list from the key's entries, and its Kennung, which
// its key repeats.
std::vector<PrintedSheet> readSheets(const std::string &output) {
  std::vector<PrintedSheet> sheets;
  const std::vector<std::string> pages = split(output, "\f");
  const size_t count = pages.size() / 2;
  for (size_t s = 0; s < count; ++s) {
    const std::vector<std::string> lines = linesOf(pages[s]);
    const std::vector<std::string> key = linesOf(pages[count + s]);
    PrintedSheet sheet;
    for (const std::string &line : lines)
      if (line.starts_with("Kennung: "))
        sheet.identifier = line;
    // The key's head: its heading, the title, where the sheet comes from
    // (folded where it is long), the Kennung.
    for (size_t i = 2; i < key.size() && !key[i].starts_with("Kennung: "); ++i)
      sheet.facts += (sheet.facts.empty() ? "" : " ") + key[i];
    EXPECT_NE(std::find(key.begin(), key.end(), sheet.identifier), key.end())
        << "Kennung of " << key[0];
    std::vector<long long> numbers;
    for (const std::string &line : key) {
      long long number = 0;
      int position = 0;
      std::string nr = line;
      std::erase(nr, '.');
      if (std::sscanf(nr.c_str(), "Nr %lld (Aufgabe %d)", &number, &position) == 2) {
        EXPECT_EQ(position, static_cast<int>(numbers.size()) + 1) << line;
        numbers.push_back(number);
      }
    }
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      int position = 0;
      PrintedTask task{0, {}, 0, 0};
      if (std::sscanf(lines[i].c_str(), "Aufgabe %d (%d Punkte)", &position, &task.value) != 2)
        continue;
      EXPECT_EQ(position, static_cast<int>(sheet.tasks.size()) + 1) << lines[i];
      long long p[6];
      EXPECT_EQ(std::sscanf(lines[i + 1].c_str(),
                            "A(%lld | %lld | %lld), B(%lld | %lld | %lld), n = %d", &p[0], &p[1],
                            &p[2], &p[3], &p[4], &p[5], &task.parts),
                7)
          << lines[i + 1];
      std::copy(p, p + 6, task.points.begin());
      if (sheet.tasks.size() < numbers.size())
        task.number = numbers[sheet.tasks.size()];
      sheet.tasks.push_back(task);
    }
    EXPECT_EQ(numbers.size(), sheet.tasks.size()) << key[0];
    sheets.push_back(sheet);
  }
  return sheets;
}

// Takes a printed task; returns its two points in one order, whichever is
// A: the segment.
std::array<long long, 6> segmentOf(const PrintedTask &task) {
  std::array<long long, 6> turned;
  std::copy(task.points.begin() + 3, task.points.end(), turned.begin());
  std::copy(task.points.begin(), task.points.begin() + 3, turned.begin() + 3);
  return std::min(task.points, turned);
}

// The mixed order, read back from the printed sheets of whole runs: they
// hold the (filtered) list once, each task the search's exercise of its
// number; no sheet holds a segment twice; every sheet has the same mix of
// n and of (n, part distance), within one; sheets 1 and 2, 3 and 4, ...
// agree in n and part distance slot by slot in at least 90 % of the slots,
// share no segment and give the same A in at most 1 slot in 10; no sheet
// takes its tasks from one A.x or in the list's order; a sheet made alone
// is the same as in the run.
TEST(SheetProgram, MixesTheSheetsFairly) {
  const struct {
    SearchBounds bounds;
    int perSheet;
    const char *parts; // for --teile, or none
    int leastPart, mostPart;
  } cases[] = {
      {{-5, 5}, 10, nullptr, 2, 100},
      {{-3, 3}, 8, nullptr, 2, 100},
      {{0, 10}, 12, nullptr, 2, 100},
      {{-10, 10}, 10, "3-4", 3, 4},
      // Where segments with two n would meet without the exchange of step 4.
      {{-8, 8}, 10, nullptr, 2, 100},
  };
  for (const auto &c : cases) {
    const std::string name = std::to_string(c.bounds.lower) + ".." + std::to_string(c.bounds.upper);
    const std::vector<Exercise> list = listOf(c.bounds);
    long long kept = 0;
    std::set<std::pair<int, double>> strata;
    for (const Exercise &e : list) {
      if (e.parts < c.leastPart || e.parts > c.mostPart)
        continue;
      ++kept;
      strata.insert({e.parts, e.partDistance});
    }
    const long long sheets = (kept + c.perSheet - 1) / c.perSheet;
    std::vector<std::string> arguments = {
        "--von",      std::to_string(c.bounds.lower), "--bis",   std::to_string(c.bounds.upper),
        "--aufgaben", std::to_string(c.perSheet),     "--folge", "gemischt"};
    if (c.parts != nullptr)
      arguments.insert(arguments.end(), {"--teile", c.parts});
    std::vector<std::string> run = arguments;
    run.insert(run.end(), {"--blatt", "1-" + std::to_string(sheets)});
    Finished all = runProgram(kSheets, "", run);
    ASSERT_EQ(all.status, 0) << name << all.errors;
    const std::vector<PrintedSheet> printed = readSheets(all.output);
    ASSERT_EQ(static_cast<long long>(printed.size()), sheets) << name;

    std::vector<int> seen(list.size() + 1, 0);
    std::map<std::pair<int, double>, std::pair<long long, long long>> mixes; // (n, d): least, most
    std::map<int, std::pair<long long, long long>> partMixes;
    long long slots = 0, agreeing = 0, sameA = 0, oneColumn = 0, inOrder = 0;
    for (long long s = 0; s < sheets; ++s) {
      const PrintedSheet &sheet = printed[static_cast<size_t>(s)];
      std::set<int> kept;
      for (int parts = c.leastPart; c.parts != nullptr && parts <= c.mostPart; ++parts)
        kept.insert(parts);
      EXPECT_EQ(sheet.identifier, "Kennung: " + kennung(c.bounds.lower, c.bounds.upper, c.perSheet,
                                                        0, s + 1, 0, kept));
      std::set<std::array<long long, 6>> segments;
      std::map<std::pair<int, double>, long long> mix;
      std::map<int, long long> partMix;
      std::set<long long> columns;
      bool ascending = true;
      for (size_t j = 0; j < sheet.tasks.size(); ++j) {
        const PrintedTask &task = sheet.tasks[j];
        ASSERT_GE(task.number, 1);
        ASSERT_LE(task.number, static_cast<long long>(list.size()));
        const Exercise &e = list[static_cast<size_t>(task.number - 1)];
        std::array<long long, 6> points = {
            static_cast<long long>(e.a.x), static_cast<long long>(e.a.y),
            static_cast<long long>(e.a.z), static_cast<long long>(e.b.x),
            static_cast<long long>(e.b.y), static_cast<long long>(e.b.z)};
        EXPECT_TRUE(points == task.points && e.parts == task.parts)
            << name << ": Nr. " << task.number << " is not the list's";
        EXPECT_EQ(task.value, e.parts) << name << ": the points of Nr. " << task.number;
        EXPECT_TRUE(e.parts >= c.leastPart && e.parts <= c.mostPart) << name;
        ++seen[static_cast<size_t>(task.number)];
        EXPECT_TRUE(segments.insert(segmentOf(task)).second)
            << name << ": sheet " << s + 1 << " holds a segment twice, Nr. " << task.number;
        ++mix[{e.parts, e.partDistance}];
        ++partMix[e.parts];
        columns.insert(task.points[0]);
        ascending = ascending && (j == 0 || task.number > sheet.tasks[j - 1].number);
      }
      oneColumn += columns.size() < 2;
      inOrder += ascending;
      for (const auto &stratum : strata) {
        auto count = mix[stratum];
        auto &range = mixes.try_emplace(stratum, count, count).first->second;
        range = {std::min(range.first, count), std::max(range.second, count)};
        auto parts = partMix[stratum.first];
        auto &partRange = partMixes.try_emplace(stratum.first, parts, parts).first->second;
        partRange = {std::min(partRange.first, parts), std::max(partRange.second, parts)};
      }
      if (s % 2 == 1 || s + 1 == sheets)
        continue;
      const PrintedSheet &next = printed[static_cast<size_t>(s + 1)];
      std::set<std::array<long long, 6>> nextSegments;
      for (const PrintedTask &task : next.tasks)
        nextSegments.insert(segmentOf(task));
      for (const PrintedTask &task : sheet.tasks)
        EXPECT_EQ(nextSegments.count(segmentOf(task)), 0u)
            << name << ": sheets " << s + 1 << " and " << s + 2 << " share Nr. " << task.number;
      for (size_t j = 0; j < next.tasks.size(); ++j) {
        const Exercise &x = list[static_cast<size_t>(sheet.tasks[j].number - 1)];
        const Exercise &y = list[static_cast<size_t>(next.tasks[j].number - 1)];
        ++slots;
        agreeing += x.parts == y.parts && x.partDistance == y.partDistance;
        sameA += x.a.x == y.a.x && x.a.y == y.a.y && x.a.z == y.a.z;
      }
    }
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), kept) << name;
    for (const auto &[stratum, range] : mixes)
      EXPECT_LE(range.second - range.first, 1)
          << name << " n = " << stratum.first << ", d = " << stratum.second;
    for (const auto &[parts, range] : partMixes)
      EXPECT_LE(range.second - range.first, 1) << name << " n = " << parts;
    EXPECT_GE(agreeing * 10, slots * 9) << name;
    EXPECT_LE(sameA * 10, slots) << name;
    EXPECT_EQ(oneColumn, 0) << name;
    EXPECT_LE(inOrder * 100, sheets) << name;

    // One sheet alone, from the middle: the same page.
    const long long middle = sheets / 2 + 1;
    std::vector<std::string> one = arguments;
    one.insert(one.end(), {"--blatt", std::to_string(middle)});
    Finished alone = runProgram(kSheets, "", one);
    ASSERT_EQ(alone.status, 0) << name;
    const std::vector<std::string> pages = split(all.output, "\f");
    EXPECT_EQ(alone.output, pages[static_cast<size_t>(middle - 1)] + "\f" +
                                pages[static_cast<size_t>(sheets + middle - 1)])
        << name;
  }
}

// A run labelled as groups: each sheet and its key name the group, A to C,
// and its Kennung carries it; the key says where the sheet comes from,
// with the filter.
TEST(SheetProgram, LabelsARunAsGroups) {
  Finished run = runProgram(kSheets, "",
                            {"--von", "-3", "--bis", "3", "--aufgaben", "8", "--blatt", "3-5",
                             "--teile", "2", "--gruppen", "--folge", "gemischt"});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> pages = split(run.output, "\f");
  ASSERT_EQ(pages.size(), 6u);
  const char *const groups[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    const std::string group = "Gruppe " + std::string(groups[i]);
    const std::string code = kennung(-3, 3, 8, 0, i + 3, i + 1, {2});
    const std::string &sheet = pages[static_cast<size_t>(i)];
    EXPECT_TRUE(sheet.starts_with(
        platformLines("Teilpunkte einer Strecke im Raum\n" + group + "\n\nName: ")))
        << sheet.substr(0, 300);
    EXPECT_TRUE(sheet.ends_with(platformLines("\nKennung: " + code + "\n"))) << code;
    EXPECT_TRUE(pages[static_cast<size_t>(i + 3)].starts_with(platformLines(
        "Lösungen zu " + group + "\nTeilpunkte einer Strecke im Raum\nBlatt " +
        std::to_string(i + 3) +
        " von 12 · Grenzen -3 bis 3 · n = 2 · 8 von 96 Aufgaben\nKennung: " + code + "\n\n")))
        << pages[static_cast<size_t>(i + 3)].substr(0, 300);
  }
}

// What the program refuses: nothing on standard output, one line on
// standard error that says what would work, status 2 for a command line
// it cannot read (a number out of its range among them), 1 for what it
// cannot give.
TEST(SheetProgram, RefusesWithAClearMessage) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char *message;
  } cases[] = {
      {{"--seite", "2"}, 2, "unbekannte Option „--seite“ (mehr mit --help)"},
      {{"--färbe"}, 2, "unbekannte Option „--färbe“ (mehr mit --help)"},
      {{"--von", "minus drei"},
       2,
       "„--von“ erwartet eine ganze Zahl von -1000 bis 100, nicht „minus drei“ (mehr mit "
       "--help)"},
      // Only ASCII digits and signs make a number, on every system.
      {{"--von", "−3"},
       2,
       "„--von“ erwartet eine ganze Zahl von -1000 bis 100, nicht „−3“ (mehr mit --help)"},
      {{"--von", "３"},
       2,
       "„--von“ erwartet eine ganze Zahl von -1000 bis 100, nicht „３“ (mehr mit --help)"},
      {{"--bis=－3"},
       2,
       "„--bis“ erwartet eine ganze Zahl von -1000 bis 100, nicht „－3“ (mehr mit --help)"},
      {{"--aufgaben", "0"},
       2,
       "„--aufgaben“ erwartet eine ganze Zahl von 1 bis 100, nicht „0“ (mehr mit --help)"},
      {{"--bis", "101"},
       2,
       "„--bis“ erwartet eine ganze Zahl von -1000 bis 100, nicht „101“ (mehr mit --help)"},
      {{"--bis", "2147483648"},
       2,
       "„--bis“ erwartet eine ganze Zahl von -1000 bis 100, nicht „2147483648“ (mehr mit "
       "--help)"},
      {{"--von", "-1000000", "--bis", "101"},
       2,
       "„--von“ erwartet eine ganze Zahl von -1000 bis 100, nicht „-1000000“ (mehr mit --help)"},
      {{"--von", "-1001", "--format", "moodle", "--alle"},
       2,
       "„--von“ erwartet eine ganze Zahl von -1000 bis 100, nicht „-1001“ (mehr mit --help)"},
      {{"--von", "7", "--bis", "3"},
       2,
       "die Grenzen sind vertauscht: die untere Grenze 7 liegt über der oberen 3 (mehr mit "
       "--help)"},
      {{"--blatt", "2", "--blatt", "3"}, 2, "„--blatt“ ist zweimal angegeben (mehr mit --help)"},
      {{"--", "--alle"}, 2, "unerwartetes Argument „--alle“ (mehr mit --help)"},
      {{"--von", "3", "--bis", "3"},
       1,
       "zwischen 3 und 3 gibt es keine Aufgabe; weitere Grenzen geben welche, etwa --von -5 "
       "--bis 5"},
      {{"--von", "-2", "--bis", "2"},
       1,
       "zwischen -2 und 2 gibt es keine Aufgabe; weitere Grenzen geben welche, etwa --von -5 "
       "--bis 5"},
      {{"--von", "-3", "--bis", "3", "--blatt", "11", "--folge", "gemischt"},
       1,
       "Blatt 11 gibt es nicht: bei diesen Grenzen gibt es 10 Blätter zu 9 oder 10 Aufgaben."},
      {{"--von", "-3", "--bis", "3", "--aufgaben", "8", "--blatt", "10-13", "--folge", "liste"},
       1,
       "Blatt 13 gibt es nicht: bei diesen Grenzen gibt es 12 Blätter zu je 8 Aufgaben."},
      {{"--von", "-3", "--bis", "3", "--aufgaben", "22", "--blatt", "6", "--folge", "gemischt"},
       1,
       "Blatt 6 gibt es nicht: bei diesen Grenzen gibt es 5 Blätter zu 19 oder 20 Aufgaben."},
      {{"--von", "-3", "--bis", "3", "--aufgaben", "50", "--blatt", "3", "--folge", "liste"},
       1,
       "Blatt 3 gibt es nicht: bei diesen Grenzen gibt es 2 Blätter zu je 48 Aufgaben."},
      {{"--von", "-3", "--bis", "3", "--aufgaben", "100", "--blatt", "2", "--folge", "gemischt"},
       1,
       "Blatt 2 gibt es nicht: bei diesen Grenzen gibt es nur 1 Blatt mit 96 Aufgaben."},
      // The graded order: -3..3 has 48 segments of n = 2, so 6 sheets of 8
      // and none of 50; -5..5 has 216 of n = 4, 3 of them a sheet of 10.
      {{"--von", "-3", "--bis", "3", "--aufgaben", "8", "--blatt", "5-7"},
       1,
       "Blatt 7 gibt es nicht: in der gestuften Folge gibt es bei diesen Grenzen 6 Blätter zu je 8 "
       "Aufgaben; mehr lassen die Aufgaben mit n = 2 nicht zu."},
      {{"--von", "-3", "--bis", "3", "--aufgaben", "50"},
       1,
       "in der gestuften Folge füllen die Aufgaben mit n = 2 bei diesen Grenzen kein Blatt zu 50 "
       "Aufgaben; es geht mit höchstens 48 je Blatt."},
      {{"--blatt", "73", "--folge", "gestuft"},
       1,
       "Blatt 73 gibt es nicht: in der gestuften Folge gibt es bei diesen Grenzen 72 Blätter zu je "
       "10 Aufgaben; mehr lassen die Aufgaben mit n = 4 nicht zu."},
      {{"--folge", "zufall"},
       2,
       "„--folge“ erwartet gestuft, gemischt oder liste, nicht „zufall“ (mehr mit --help)"},
      {{"--teile", "1-3"},
       2,
       "„--teile“ erwartet Teilzahlen von 2 bis 100 wie 3, 3-5 oder 2,4, nicht „1-3“ (mehr mit "
       "--help)"},
      {{"--blatt", "3", "--gruppen"},
       2,
       "„--gruppen“ braucht zwei bis 26 Blätter, etwa --blatt 1-2 für die Gruppen A und B (mehr "
       "mit --help)"},
      {{"--von", "-3", "--bis", "3", "--teile", "3,5-7"},
       1,
       "zwischen -3 und 3 gibt es keine Aufgabe mit n = 3, 5 bis 7; es gibt n = 2"},
      {{"--teile", "5"},
       1,
       "zwischen -5 und 5 gibt es keine Aufgabe mit n = 5; es gibt n = 2 bis 4"},
      {{"--teile", "4", "--blatt", "50", "--folge", "gemischt"},
       1,
       "Blatt 50 gibt es nicht: bei diesen Grenzen gibt es 44 Blätter zu 9 oder 10 Aufgaben."},
      {{"--von", "-6", "--bis", "6", "--format", "moodle", "--alle"},
       1,
       "Moodle-XML mit 17.088 Fragen ist zu groß für einen Import; höchstens 10.000 auf einmal. "
       "Bitte engere Grenzen wählen (--von, --bis) oder ein Blatt nach dem anderen ausgeben "
       "(--blatt)."},
      {{"--von", "-6", "--bis", "6", "--aufgaben", "100", "--blatt", "1-101", "--format", "moodle",
        "--folge", "gemischt"},
       1,
       "Moodle-XML mit 10.100 Fragen ist zu groß für einen Import; höchstens 10.000 auf einmal. "
       "Bitte engere Grenzen wählen (--von, --bis) oder ein Blatt nach dem anderen ausgeben "
       "(--blatt)."},
      // 4,896 questions of 4.4 MB: three files of at most 2 MB, or one of 8.
      {{"--von", "-5", "--bis", "5", "--alle", "--format", "moodle"},
       1,
       "diese Moodle-Ausgabe braucht 3 Dateien zu höchstens 2 MB, damit Moodle sie importiert; "
       "bitte eine nach der anderen ausgeben: --datei 1 bis --datei 3."},
      {{"--von", "-5", "--bis", "5", "--alle", "--format", "moodle", "--datei", "4"},
       1,
       "Datei 4 gibt es nicht: diese Moodle-Ausgabe hat 3 Dateien zu höchstens 2 MB (--datei 1 "
       "bis 3)."},
      {{"--von", "-5", "--bis", "5", "--alle", "--format", "moodle", "--dateigroesse", "8",
        "--datei", "2"},
       1,
       "Datei 2 gibt es nicht: diese Moodle-Ausgabe passt in 1 Datei zu höchstens 8 MB."},
  };
  for (const auto &c : cases) {
    Finished run = runProgram(kSheets, "", c.arguments);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_EQ(run.output, "") << c.message;
    EXPECT_EQ(run.errors, platformLines(std::string("aufgaben-blatt: ") + c.message + "\n"));
  }
}

// Takes a text and a piece; returns how often the piece stands in it.
size_t countOf(const std::string &text, const std::string &piece) {
  return split(text, piece).size() - 1;
}

// The page to print holds nothing that runs and nothing from outside, is
// German, is titled after its sheets (the name a browser saves it under),
// and holds each sheet's tasks, then each key. Every page names its sheet
// or key, its number of all the sheet's pages and the Kennung that makes
// the sheet again; each task has a line to work on for the step, each
// division point between A and B and the distance; each solution gives the
// step, the points and both distances.
TEST(SheetProgram, WritesAnHtmlPageWithNothingFromOutside) {
  Finished run = runProgram(kSheets, "",
                            {"--von", "-3", "--bis", "3", "--aufgaben", "5", "--blatt", "3-4",
                             "--format", "html", "--folge", "liste"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string &page = run.output;
  EXPECT_TRUE(page.starts_with(platformLines("<!DOCTYPE html>\n<html lang=\"de\">\n")));
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("<title>Blätter 3 bis 4 von 20</title>"), std::string::npos);
  for (const char *outside : {"<script", "javascript:", "http:", "https:", "//",
                              "src=", "href=", "url(", "@import", " on", " style="}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  // No room for a browser's own head and foot.
  EXPECT_NE(page.find("@page { size: A4; margin: 0; }"), std::string::npos);
  // Sheets 3 and 4 of 20, then their keys, each a section of its own.
  std::vector<std::string> sections = split(page, "<section");
  ASSERT_EQ(sections.size(), 5u);
  EXPECT_NE(sections[1].find("<h1>Teilpunkte einer Strecke im Raum</h1>"), std::string::npos);
  EXPECT_NE(sections[3].find("<h1>Lösungen zu Blatt 3</h1>"), std::string::npos);
  EXPECT_NE(sections[4].find("<h1>Lösungen zu Blatt 4</h1>"), std::string::npos);
  EXPECT_NE(sections[3].find("Blatt 3 von 20 · Grenzen -3 bis 3 · 5 von 96 Aufgaben"),
            std::string::npos);
  for (size_t s = 1; s < sections.size(); ++s) {
    const int sheet = s % 2 == 1 ? 3 : 4;
    const std::string label = (s > 2 ? "Lösungen zu Blatt " : "Blatt ") + std::to_string(sheet);
    // The pupil's pages name no bounds and no count of sheets.
    if (s <= 2) {
      for (const char *machine : {"Grenzen", " von 20", "Nr. "})
        EXPECT_EQ(sections[s].find(machine), std::string::npos) << machine;
    }
    std::vector<std::string> pages = split(sections[s], "<div class=\"seite\">");
    ASSERT_GE(pages.size(), 2u) << s;
    const size_t count = pages.size() - 1;
    for (size_t p = 1; p <= count; ++p) {
      EXPECT_TRUE(pages[p].starts_with(
          platformLines("\n<div class=\"kopf\"><span>" + label + "</span><span>Seite " +
                        std::to_string(p) + " von " + std::to_string(count) + "</span></div>")))
          << pages[p].substr(0, 200);
      EXPECT_NE(pages[p].find("<span>Kennung: " + kennung(-3, 3, 5, 1, sheet) + "</span>"),
                std::string::npos)
          << label << " page " << p;
    }
  }
  const std::vector<Exercise> list = listOf({-3, 3});
  for (int sheet = 3; sheet <= 4; ++sheet) {
    std::vector<std::string> tasks = split(sections[sheet - 2], "<div class=\"aufgabe\">");
    std::vector<std::string> solutions = split(sections[sheet], "<div class=\"loesung\">");
    ASSERT_EQ(tasks.size(), 6u);
    ASSERT_EQ(solutions.size(), 6u);
    for (int position = 1; position <= 5; ++position) {
      int number = sheet + (position - 1) * 20;
      const Exercise &e = list[static_cast<size_t>(number - 1)];
      std::string heading = "Aufgabe " + std::to_string(position);
      const std::string &task = tasks[static_cast<size_t>(position)];
      EXPECT_TRUE(task.starts_with(platformLines(
          "\n<h2><span>" + heading + "</span><span class=\"wert\">" + std::to_string(e.parts) +
          " Punkte</span></h2>\n<p class=\"gegeben\">" + given(e) + "</p>\n")))
          << task;
      EXPECT_EQ(countOf(task.substr(0, task.find("\n</div>")), "<div class=\"zeile\"></div>"),
                static_cast<size_t>(e.parts + 1))
          << heading;
      const std::string &solution = solutions[static_cast<size_t>(position)];
      std::string points;
      for (int k = 0; k <= e.parts; ++k)
        points += "<span>" + split(divisionPoints(e), " ")[static_cast<size_t>(k)] + "</span> ";
      EXPECT_TRUE(solution.starts_with(platformLines(
          "\n<h2>Nr. " + std::to_string(number) + " (Aufgabe " + std::to_string(position) +
          ")</h2>\n<p>" + step(e) + "</p>\n<p class=\"punkte\">" + points + "</p>\n<p>" +
          distances(e) + "</p>\n</div>")))
          << solution;
    }
  }
}

// Takes a text; returns it as the HTML and XML forms write the teacher's
// texts: &, <, >, " and ' as entities.
std::string escaped(const std::string &text) {
  std::string out;
  for (char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

// Takes a page of the text form; returns it with each line of points that
// the text folded joined again: a line of a key's points goes on indented
// with a point past P0, a row of the compact key with its points.
std::string unfolded(std::string text) {
  std::erase(text, '\r');
  std::string joined;
  for (const std::string &line : split(text, "\n")) {
    const size_t indent = line.find_first_not_of(' ');
    const bool goesOn = indent != std::string::npos && indent >= 4 && line[indent] == 'P' &&
                        line.compare(indent, 2, "P0") != 0;
    if (goesOn && !joined.empty())
      joined.back() = ' ';
    joined += (goesOn ? line.substr(indent) : line) + "\n";
  }
  return joined;
}

// The teacher's head in all three forms, for a table of texts: the title
// (the default, and hostile ones), the head line, the date (in its field,
// or on a line of its own where it is long) and the points; each written
// as given in the text, escaped in the HTML and in Moodle's question text,
// so that nothing in them is markup or ends a CDATA section; and each text
// that is no plain text of at most 80 characters refused with a message
// that names its option, in every form, and nothing written.
TEST(SheetProgram, WritesTheTeachersHeadInEveryForm) {
  std::string umlauts;
  for (int i = 0; i < 80; ++i)
    umlauts += "ä";
  const std::string longDate = "Montag, 12. März 2027, 3. und 4. Stunde, Raum 204";
  const struct {
    std::vector<std::string> arguments;
    std::string title, headLine, date;
    bool points;
    const char *refusal; // or nullptr
  } cases[] = {
      {{}, "Teilpunkte einer Strecke im Raum", "", "", true, nullptr},
      {{"--titel", "Klassenarbeit Nr. 2", "--kopfzeile", "Mathematik 10b · Gymnasium am See",
        "--datum", "12.03.2027"},
       "Klassenarbeit Nr. 2",
       "Mathematik 10b · Gymnasium am See",
       "12.03.2027",
       true,
       nullptr},
      {{"--titel", "<script>alert(1)</script>", "--ohne-punkte"},
       "<script>alert(1)</script>",
       "",
       "",
       false,
       nullptr},
      {{"--titel", "Q&A: \"Teile\" & 'Punkte'", "--kopfzeile", "<b>10b</b>", "--datum", longDate},
       "Q&A: \"Teile\" & 'Punkte'",
       "<b>10b</b>",
       longDate,
       true,
       nullptr},
      {{"--titel", "]]><![CDATA[x]]>", "--kopfzeile", "]]>"},
       "]]><![CDATA[x]]>",
       "]]>",
       "",
       true,
       nullptr},
      {{"--titel", umlauts, "--kopfzeile", std::string(80, 'W'), "--datum", umlauts},
       umlauts,
       std::string(80, 'W'),
       umlauts,
       true,
       nullptr},
      {{"--titel", "\u202Eevil"},
       "",
       "",
       "",
       true,
       "„--titel“ darf keine Zeichen enthalten, die die Schreibrichtung umstellen"},
      {{"--kopfzeile", "a\u2066b\u2069"},
       "",
       "",
       "",
       true,
       "„--kopfzeile“ darf keine Zeichen enthalten, die die Schreibrichtung umstellen"},
      {{"--datum", "12.\a03."}, "", "", "", true, "„--datum“ darf kein Steuerzeichen enthalten"},
      {{"--titel", "Zeile\nzwei"},
       "",
       "",
       "",
       true,
       "„--titel“ darf keinen Zeilenumbruch enthalten"},
      {{"--titel", std::string(81, 'x')}, "", "", "", true, "„--titel“ hat mehr als 80 Zeichen"},
#ifndef _WIN32
      // (Windows passes arguments in UTF-16, where no byte of Latin-1 stands
      // on its own.)
      {{"--kopfzeile", "Gr\xF6\xDF"
                       "e"},
       "",
       "",
       "",
       true,
       "„--kopfzeile“ ist kein gültiges UTF-8"},
#endif
  };
  for (const auto &c : cases) {
    const std::string name = c.arguments.empty() ? "default" : c.arguments[1];
    std::vector<std::string> base = {"--von", "-3",      "--bis", "3",       "--aufgaben",
                                     "4",     "--blatt", "5",     "--folge", "liste"};
    base.insert(base.end(), c.arguments.begin(), c.arguments.end());
    for (const char *format : {"text", "html", "moodle"}) {
      std::vector<std::string> arguments = base;
      arguments.insert(arguments.end(), {"--format", format});
      const bool moodle = std::string(format) == "moodle";
      if (moodle && c.refusal == nullptr) {
        // Moodle takes the title alone.
        std::vector<std::string> titleOnly = {base.begin(), base.begin() + 10};
        for (size_t i = 0; i + 1 < c.arguments.size(); i += 2)
          if (c.arguments[i] == "--titel")
            titleOnly.insert(titleOnly.end(), {"--titel", c.arguments[i + 1]});
        titleOnly.insert(titleOnly.end(), {"--format", "moodle"});
        arguments = titleOnly;
      }
      Finished run = runProgram(kSheets, "", arguments);
      if (c.refusal != nullptr) {
        EXPECT_EQ(run.status, 2) << name << " " << format;
        EXPECT_EQ(run.output, "") << name << " " << format;
        EXPECT_EQ(run.errors, platformLines("aufgaben-blatt: " + std::string(c.refusal) +
                                            " (mehr mit --help)\n"))
            << name << " " << format;
        continue;
      }
      ASSERT_EQ(run.status, 0) << name << " " << format << run.errors;
      const std::vector<Exercise> list = listOf({-3, 3});
      long long total = 0;
      for (long long number = 5; number <= 96; number += 24)
        total += list[static_cast<size_t>(number - 1)].parts;
      const std::string points = "Punkte: ___ / " + std::to_string(total);
      if (std::string(format) == "text") {
        // Each text where it belongs, folded as the text folds a line.
        const std::vector<std::string> pages = split(run.output, "\f");
        ASSERT_EQ(pages.size(), 2u) << name;
        std::string sheet = pages[0], key = pages[1];
        std::erase(sheet, '\r');
        std::erase(key, '\r');
        // Folded at a blank or, in a word wider than a line, anywhere:
        // compared without the blanks and line breaks.
        auto flat = [](std::string text) {
          std::erase(text, '\n');
          std::erase(text, ' ');
          return text;
        };
        std::string head = c.title + "\n";
        if (!c.headLine.empty())
          head += c.headLine + "\n";
        head += "Blatt 5\n\nName: ______________  Klasse: ______________  Datum: " +
                (c.date.empty() ? "______________" : c.date) + "\n";
        if (c.points)
          head += points + "\n";
        EXPECT_TRUE(flat(sheet).starts_with(flat(head))) << name << "\n" << sheet.substr(0, 500);
        EXPECT_EQ(sheet.find("Punkte") != std::string::npos, c.points) << name;
        std::string keyHead = "Lösungen zu Blatt 5\n" + c.title + "\n";
        if (!c.headLine.empty())
          keyHead += c.headLine + "\n";
        if (!c.date.empty())
          keyHead += "Datum: " + c.date + "\n";
        keyHead += "Blatt 5 von 24 · Grenzen -3 bis 3 · 4 von 96 Aufgaben\nKennung: ";
        EXPECT_TRUE(flat(key).starts_with(flat(keyHead))) << name << "\n" << key.substr(0, 500);
        size_t widest = 0, width = 0;
        for (char ch : run.output) {
          if (ch != '\r')
            width = ch == '\n' || ch == '\f' ? 0 : width + ((ch & 0xC0) != 0x80);
          widest = std::max(widest, width);
        }
        EXPECT_LE(widest, 72u) << name;
      } else if (std::string(format) == "html") {
        const std::string &page = run.output;
        for (const char *markup : {"<script", "<b>", "<![CDATA["})
          EXPECT_EQ(page.find(markup), std::string::npos) << name << ": " << markup;
        EXPECT_NE(page.find("<h1>" + escaped(c.title) + "</h1>"), std::string::npos) << name;
        EXPECT_NE(page.find("<p class=\"zeilen untertitel\">" + escaped(c.title) + "</p>"),
                  std::string::npos)
            << name;
        if (!c.headLine.empty()) {
          EXPECT_EQ(countOf(page, "<p class=\"zeilen kopfzeile\">" + escaped(c.headLine) + "</p>"),
                    2u)
              << name;
        }
        const std::string date = "Datum: " + escaped(c.date);
        if (c.date.size() > 12) {
          // On the sheet a line of its own, as on the key.
          EXPECT_EQ(countOf(page, "<p class=\"zeilen datum\">" + date + "</p>"), 2u) << name;
        } else if (!c.date.empty()) {
          EXPECT_NE(page.find("<span>" + date + "</span></p>"), std::string::npos) << name;
          EXPECT_EQ(countOf(page, "<p class=\"zeilen datum\">" + date + "</p>"), 1u) << name;
        }
        EXPECT_EQ(page.find(points) != std::string::npos, c.points) << name;
        EXPECT_EQ(page.find(" Punkte</span>") != std::string::npos, c.points) << name;
      } else {
        const std::string &xml = run.output;
        // Every "]]>" ends a CDATA section: as many as begin.
        EXPECT_EQ(countOf(xml, "]]>"), countOf(xml, "<![CDATA[")) << name;
        EXPECT_EQ(countOf(xml, platformLines("<![CDATA[<p>" + escaped(c.title) +
                                             "</p>\n<p>Die Punkte A(")),
                  4u)
            << name;
        EXPECT_EQ(xml.find("<script"), std::string::npos) << name;
      }
    }
  }
}

// The Kennung on every sheet makes it again: for a table of sheets (the
// narrowest and the widest bounds, K 1 and 100, the first and the last
// sheet, each order, groups, filters of one range, of several and one that
// goes apart), --kennung with the texts of the head given again writes
// the same sheet and key, byte for byte, as text and as HTML; the code of
// a filter apart needs --teile again.
TEST(SheetProgram, MakesEachSheetAgainFromItsKennung) {
  const std::vector<std::string> head = {"--titel", "Test", "--datum", "1.2.2027"};
  const struct {
    std::vector<std::string> arguments; // the sheets, with --blatt S-E
    long long first, last;
    std::vector<std::string> apart; // what goes with the code: --teile again
  } cases[] = {
      {{"--von", "-3", "--bis", "3", "--aufgaben", "100", "--folge", "gemischt"}, 1, 1, {}},
      {{"--von", "-3", "--bis", "3", "--aufgaben", "1", "--folge", "liste"}, 96, 96, {}},
      {{"--von", "-5", "--bis", "5", "--aufgaben", "10", "--folge", "gemischt"}, 489, 490, {}},
      {{"--von", "-5", "--bis", "5", "--aufgaben", "10", "--folge", "liste", "--gruppen"},
       3,
       5,
       {}},
      {{"--von", "-10", "--bis", "10", "--teile", "3-4", "--folge", "gemischt", "--gruppen"},
       1,
       2,
       {}},
      {{"--von", "0", "--bis", "10", "--aufgaben", "12", "--teile", "2,4", "--folge", "liste"},
       7,
       7,
       {}},
      {{"--von", "-12", "--bis", "12", "--aufgaben", "7", "--teile", "2,4,6,8,10,12", "--folge",
        "gemischt"},
       2,
       2,
       {"--teile", "2,4,6,8,10,12"}},
      {{"--von", "-1000", "--bis", "100", "--aufgaben", "1", "--folge", "liste"},
       773913524690976LL,
       773913524690976LL,
       {}},
      {{"--von", "-1000", "--bis", "100", "--aufgaben", "1", "--folge", "gemischt", "--teile",
        "2-6"},
       1,
       1,
       {}},
      // The graded order, by default and with a filter: 72 sheets at -5..5.
      {{"--von", "-5", "--bis", "5", "--aufgaben", "10"}, 71, 72, {}},
      {{"--von", "-10", "--bis", "10", "--teile", "3-6", "--folge", "gestuft", "--gruppen"},
       1,
       2,
       {}},
  };
  for (const auto &c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), head.begin(), head.end());
    arguments.insert(arguments.end(),
                     {"--blatt", std::to_string(c.first) +
                                     (c.last > c.first ? "-" + std::to_string(c.last) : "")});
    Finished run = runProgram(kSheets, "", arguments);
    ASSERT_EQ(run.status, 0) << arguments[1] << run.errors;
    const std::vector<std::string> pages = split(run.output, "\f");
    const size_t count = static_cast<size_t>(c.last - c.first + 1);
    ASSERT_EQ(pages.size(), 2 * count);
    for (size_t i = 0; i < count; ++i) {
      const std::string sheet = pages[i];
      const std::string code = sheet.substr(sheet.rfind("Kennung: ") + 9,
                                            sheet.find_first_of("\r\n", sheet.rfind("Kennung: ")) -
                                                sheet.rfind("Kennung: ") - 9);
      EXPECT_LE(code.size(), 24u) << code;
      std::vector<std::string> again = {"--kennung", code};
      again.insert(again.end(), head.begin(), head.end());
      Finished made = runProgram(kSheets, "", again);
      if (!c.apart.empty()) {
        EXPECT_EQ(made.status, 2) << code;
        EXPECT_EQ(made.errors, platformLines("aufgaben-blatt: die Kennung „" + code +
                                             "“ braucht dazu --teile mit den Teilzahlen, die "
                                             "ihre Lösungen nennen (mehr mit --help)\n"));
        again.insert(again.end(), c.apart.begin(), c.apart.end());
        made = runProgram(kSheets, "", again);
      }
      ASSERT_EQ(made.status, 0) << code << made.errors;
      EXPECT_EQ(made.output, sheet + "\f" + pages[count + i]) << code;
      if (count > 1)
        continue;
      // A sheet alone, as HTML too.
      std::vector<std::string> html = arguments;
      html.insert(html.end(), {"--format", "html"});
      again.insert(again.end(), {"--format", "html"});
      EXPECT_EQ(runProgram(kSheets, "", again).output, runProgram(kSheets, "", html).output)
          << code;
    }
  }
}

// The compact key of a class set: for each sheet a table whose numbers are
// its full key's (the task, its points n, P1 to Pn-1, the distance between
// neighbouring points), as text and as HTML; the HTML puts several sheets
// on an A4 page, each labelled with its sheet and Kennung.
TEST(SheetProgram, WritesACompactKeyOfAClassSetWithTheFullKeysNumbers) {
  const std::vector<std::string> set = {"--von", "-5",      "--bis", "5",       "--aufgaben",
                                        "10",    "--blatt", "1-28",  "--folge", "gemischt"};
  Finished full = runProgram(kSheets, "", set);
  ASSERT_EQ(full.status, 0) << full.errors;
  // The full key, sheet by sheet: each entry's points (n) and the points
  // P1 to Pn-1 and the distance, as "2 | P1(..) | 3".
  std::vector<std::vector<std::string>> wanted;
  const std::vector<std::string> pages = split(full.output, "\f");
  ASSERT_EQ(pages.size(), 56u);
  for (size_t s = 28; s < 56; ++s) {
    std::vector<std::string> rows;
    const std::vector<std::string> lines = linesOf(unfolded(pages[s]));
    for (size_t i = 0; i + 3 < lines.size(); ++i) {
      if (!lines[i].starts_with("Nr. "))
        continue;
      std::vector<std::string> points = split(lines[i + 2].substr(4), " ");
      std::string row = std::to_string(points.size() - 1) + " |";
      for (size_t k = 1; k + 1 < points.size(); ++k)
        row += " " + points[k];
      row += " | " + lines[i + 3].substr(lines[i + 3].rfind(' ') + 1);
      rows.push_back(row);
    }
    EXPECT_EQ(rows.size(), 10u) << s;
    wanted.push_back(rows);
  }
  std::vector<std::string> arguments = set;
  arguments.push_back("--kurzloesung");
  Finished text = runProgram(kSheets, "", arguments);
  ASSERT_EQ(text.status, 0) << text.errors;
  std::vector<std::string> textPages = split(text.output, "\f");
  ASSERT_EQ(textPages.size(), 29u);
  for (size_t s = 0; s < 28; ++s)
    EXPECT_EQ(textPages[s], pages[s]) << "sheet " << s + 1;
  std::vector<std::vector<std::string>> read(1);
  for (const std::string &line : linesOf(unfolded(textPages[28]))) {
    int task = 0, value = 0, distance = 0;
    char rest[256];
    if (line.starts_with("Kurzlösung zu Blatt ") && !read.back().empty())
      read.emplace_back();
    if (std::sscanf(line.c_str(), " %d %d %d %255[^\n]", &task, &value, &distance, rest) == 4) {
      EXPECT_EQ(task, static_cast<int>(read.back().size()) + 1) << line;
      read.back().push_back(std::to_string(value) + " | " + rest + " | " +
                            std::to_string(distance));
    }
  }
  EXPECT_EQ(read, wanted);
  arguments.insert(arguments.end(), {"--format", "html"});
  Finished html = runProgram(kSheets, "", arguments);
  ASSERT_EQ(html.status, 0) << html.errors;
  const std::string keys = html.output.substr(html.output.find("<section class=\"loesungen\">"));
  std::vector<std::vector<std::string>> rows;
  for (const std::string &block : split(keys, "<div class=\"kurz\">")) {
    if (block.find("kurz-titel") == std::string::npos)
      continue;
    const std::string sheet = std::to_string(rows.size() + 1);
    EXPECT_TRUE(block.starts_with(platformLines("\n<p class=\"kurz-titel\"><span>Kurzlösung zu "
                                                "Blatt " +
                                                sheet + "</span><span>Kennung: ")))
        << block.substr(0, 200);
    rows.emplace_back();
    for (const std::string &line : split(block, "<p class=\"kurz-zeile\">")) {
      const std::string row = line.substr(0, line.find("</p>"));
      std::vector<std::string> cells;
      for (const std::string &cell : split(row, "</span>")) {
        if (cell.find('>') != std::string::npos && cell.find("<span") != std::string::npos)
          cells.push_back(cell.substr(cell.rfind('>') + 1));
      }
      if (cells.size() != 4 || cells[0] == "Aufgabe")
        continue;
      EXPECT_EQ(cells[0], std::to_string(rows.back().size() + 1));
      rows.back().push_back(cells[1] + " | " + cells[2] + " | " + cells[3]);
    }
  }
  EXPECT_EQ(rows, wanted);
  // A few pages for the whole class set.
  EXPECT_LE(countOf(keys, "<div class=\"seite\">"), 10u);
  EXPECT_EQ(countOf(keys, "<span>Kurzlösungen</span>"), countOf(keys, "<div class=\"seite\">"));
}

// Printed on both sides, each sheet and each key begins on an odd page:
// with --duplex a blank page stands wherever one would begin on an even
// page, and nowhere else; without it, none. Sheets of ten at -5..5 take
// one page or two.
TEST(SheetProgram, BeginsEachSheetAndKeyOnAnOddPageForDuplex) {
  for (bool duplex : {false, true}) {
    std::vector<std::string> arguments = {"--aufgaben", "10", "--blatt", "1-3", "--format", "html"};
    if (duplex)
      arguments.push_back("--duplex");
    Finished run = runProgram(kSheets, "", arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    size_t page = 0, blanks = 0, begun = 0;
    const std::string section = "<section", blank = "<div class=\"seite leer\">",
                      filled = "<div class=\"seite\">";
    for (size_t at = 0; (at = run.output.find('<', at)) != std::string::npos; ++at) {
      if (run.output.compare(at, section.size(), section) == 0) {
        // The page about to begin is the section's first.
        begun++;
        if (duplex) {
          EXPECT_EQ(page % 2, 0u) << "section " << begun << " begins on page " << page + 1;
        }
      } else if (run.output.compare(at, blank.size(), blank) == 0) {
        ++page;
        ++blanks;
        EXPECT_TRUE(run.output.compare(at + blank.size(), 24, "Diese Seite bleibt leer.") == 0);
      } else if (run.output.compare(at, filled.size(), filled) == 0) {
        ++page;
      }
    }
    EXPECT_EQ(begun, 6u);
    if (duplex) {
      EXPECT_GT(blanks, 0u) << "sheets of one page need blank pages";
    } else {
      EXPECT_EQ(blanks, 0u);
    }
  }
}

// A NUMERICAL answer as Moodle reads it: a number, and after a colon the
// tolerance.
const std::regex kNumericalAnswer(
    R"(^(-?(([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][-+]?[0-9]+)?))(:(-?(([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][-+]?[0-9]+)?)))?$)");

// One answer of a field: its fraction ("=" for 100 %, "%n%", or none), the
// answer and its feedback.
struct ClozeAnswer {
  std::string fraction;
  std::string answer;
  std::string feedback;
};

// One field of a cloze question, as Moodle's parser takes it apart.
struct ClozeField {
  int weight;
  std::string type;
  std::vector<ClozeAnswer> answers;
};

// Takes the text of a cloze question; returns its fields as Moodle's
// parser finds them: "{", a weight, ":", a type, ":", then answers parted
// by "~" up to "}", each an optional fraction ("=" or "%n%"), an answer and
// after "#" a feedback, where "\\}", "\\~" and "\\#" are no ends (the
// program writes none of them). The text left around the fields goes to
// rest.
std::vector<ClozeField> clozeFields(const std::string &text, std::string &rest) {
  static const std::regex start(R"(\{([0-9]*):([A-Z_]+):)");
  static const std::regex fraction(R"(^(=|%-?[0-9]+(?:[.,][0-9]*)?%))");
  std::vector<ClozeField> fields;
  rest.clear();
  std::smatch found;
  std::string left = text;
  while (std::regex_search(left, found, start)) {
    rest += found.prefix();
    size_t at = static_cast<size_t>(found.position(0) + found.length(0));
    size_t end = at;
    while (end < left.size() && !(left[end] == '}' && left[end - 1] != '\\'))
      ++end;
    ClozeField field{found[1].str().empty() ? 1 : std::stoi(found[1].str()), found[2].str(), {}};
    for (const std::string &alternative : split(left.substr(at, end - at), "~")) {
      ClozeAnswer answer;
      std::smatch weight;
      size_t from = 0;
      if (std::regex_search(alternative, weight, fraction)) {
        answer.fraction = weight[1].str();
        from = answer.fraction.size();
      }
      size_t hash = alternative.find('#');
      answer.answer =
          alternative.substr(from, hash == std::string::npos ? std::string::npos : hash - from);
      if (hash != std::string::npos)
        answer.feedback = alternative.substr(hash + 1);
      field.answers.push_back(answer);
    }
    fields.push_back(field);
    left = end < left.size() ? left.substr(end + 1) : "";
  }
  rest += left;
  return fields;
}

// Takes a NUMERICAL field; returns the size of its box before an answer
// is given, by Moodle's rule: the length of its longest answer, the
// number without its tolerance (at least 1, and at most 60), then widened at random by up to 15 %
// of it, cut to a whole number. Returns -1 when that random part can be more than 0, as then two
// boxes of one question may differ.
int boxSize(const ClozeField &field) {
  size_t size = 1;
  for (const ClozeAnswer &answer : field.answers) {
    std::smatch number;
    if (std::regex_match(answer.answer, number, kNumericalAnswer))
      size = std::max(size, number[1].str().size());
  }
  size = std::min<size_t>(size, 60);
  return static_cast<int>(size * 15 / 100) > 0 ? -1 : static_cast<int>(size);
}

// Takes a text, and what stands before and after a piece of it; returns
// the piece after from, or nothing.
std::string between(const std::string &text, const std::string &before, const std::string &after,
                    size_t &from) {
  size_t start = text.find(before, from);
  if (start == std::string::npos)
    return "";
  start += before.size();
  size_t end = text.find(after, start);
  from = end;
  return text.substr(start, end - start);
}

// Takes a cloze question as the program writes it and its exercise;
// checks that its fields, read as Moodle reads them, ask for exactly the
// exercise's division points and part distance, that nothing else in its
// text could start a field, and that its feedback is the worked solution.
void expectQuestionOf(const std::string &question, const Exercise &e) {
  size_t from = 0;
  std::string text = between(question, "<questiontext format=\"html\">", "</questiontext>", from);
  text = between(text, "<![CDATA[", "]]>", from = 0);
  std::string rest;
  std::vector<ClozeField> fields = clozeFields(text, rest);
  // Braces, "~" and "#" mean something to the parser wherever they stand.
  EXPECT_EQ(rest.find_first_of("{}~#"), std::string::npos) << rest;
  std::string points = given(e);
  EXPECT_NE(rest.find("A" + points.substr(1, points.find("),") - 1) + ")"), std::string::npos)
      << rest;
  EXPECT_NE(rest.find("n = " + std::to_string(e.parts) + " "), std::string::npos) << rest;
  // One line tells how to type the answers.
  EXPECT_NE(rest.find("<p>Antworte mit ganzen Zahlen, ein Minus als „-“: etwa -3.</p>"),
            std::string::npos)
      << rest;
  std::vector<double> wanted;
  for (int k = 1; k < e.parts; ++k)
    wanted.insert(wanted.end(), {e.points.x[k], e.points.y[k], e.points.z[k]});
  wanted.push_back(e.partDistance);
  ASSERT_EQ(fields.size(), wanted.size()) << text;
  for (size_t f = 0; f < fields.size(); ++f) {
    const ClozeField &field = fields[f];
    EXPECT_EQ(field.weight, 1);
    EXPECT_EQ(field.type, "NUMERICAL");
    // The right answer first, exactly; then at most a filler worth 0 %
    // that is no right answer.
    ASSERT_GE(field.answers.size(), 1u);
    ASSERT_LE(field.answers.size(), 2u);
    for (const ClozeAnswer &answer : field.answers) {
      EXPECT_EQ(answer.feedback, "");
      std::smatch number;
      ASSERT_TRUE(std::regex_match(answer.answer, number, kNumericalAnswer)) << answer.answer;
      EXPECT_EQ(number[6].str(), "0") << "tolerance";
      if (&answer == &field.answers[0]) {
        EXPECT_EQ(answer.fraction, "=");
        EXPECT_EQ(number[1].str(), whole(wanted[f]));
      } else {
        EXPECT_EQ(answer.fraction, "%0%");
        EXPECT_NE(std::stod(number[1].str()), wanted[f]);
      }
    }
    // Every box of the question as wide as the first, by Moodle's rule.
    EXPECT_NE(boxSize(field), -1) << text;
    EXPECT_EQ(boxSize(field), boxSize(fields[0])) << text;
  }
  std::string feedback =
      between(question, "<generalfeedback format=\"html\">", "</generalfeedback>", from = 0);
  std::string solution = divisionPoints(e);
  solution.pop_back();
  EXPECT_NE(feedback.find(solution), std::string::npos) << feedback;
  EXPECT_NE(feedback.find(distances(e)), std::string::npos) << feedback;
}

// The whole list at -3..3 as Moodle XML: a category named after the bounds,
// then a cloze question for each exercise in order, each asking for the
// search's exercise of its number.
TEST(SheetProgram, WritesEveryExerciseAsAClozeQuestionForMoodle) {
  Finished run =
      runProgram(kSheets, "", {"--von", "-3", "--bis", "3", "--alle", "--format", "moodle"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string xml = run.output;
  ASSERT_TRUE(xml.starts_with(platformLines(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n  <question type=\"category\">\n"
      "    <category>\n      <text>$course$/Aufgaben-Generator/Grenzen -3 bis 3</text>\n")));
  ASSERT_TRUE(xml.ends_with(platformLines("</quiz>\n")));
  const std::vector<Exercise> list = listOf({-3, 3});
  std::vector<std::string> questions = split(xml, "<question type=\"cloze\">");
  ASSERT_EQ(questions.size(), list.size() + 1);
  for (size_t i = 0; i < list.size(); ++i) {
    size_t from = 0;
    EXPECT_EQ(between(questions[i + 1], "<name>", "</name>", from),
              platformLines("\n      <text>Teilpunkte · Grenzen -3 bis 3 · alle · Nr. " +
                            std::to_string(i + 1) + " von 96</text>\n    "));
    expectQuestionOf(questions[i + 1], list[i]);
  }
}

// Takes the command line of a Moodle export; returns its files, as
// --datei 1, 2, ... writes them, up to the first that is refused.
std::vector<std::string> moodleFiles(std::vector<std::string> arguments) {
  std::vector<std::string> files;
  arguments.insert(arguments.end(), {"--format", "moodle", "--datei", ""});
  for (int file = 1; file <= 100; ++file) {
    arguments.back() = std::to_string(file);
    Finished run = runProgram(kSheets, "", arguments);
    if (run.status != 0)
      break;
    files.push_back(run.output);
  }
  return files;
}

// A question of a Moodle export: the category it goes into, its name,
// its idnumber, and all of it.
struct MoodleQuestion {
  std::string category;
  std::string name;
  std::string idNumber;
  std::string whole;
};

// Takes a Moodle export; returns its cloze questions, each with the
// category named last before it in the same file.
std::vector<MoodleQuestion> moodleQuestions(const std::string &xml) {
  std::vector<MoodleQuestion> questions;
  std::string category;
  const std::string start = "<question type=\"";
  for (size_t at = xml.find(start); at != std::string::npos; at = xml.find(start, at + 1)) {
    const std::string element = xml.substr(at, xml.find("</question>", at) - at);
    size_t from = 0, inner = 0;
    if (element.starts_with(start + "category\">")) {
      category =
          between(between(element, "<category>", "</category>", from), "<text>", "</text>", inner);
      continue;
    }
    std::string name =
        between(between(element, "<name>", "</name>", from), "<text>", "</text>", inner);
    questions.push_back(
        {category, name, between(element, "<idnumber>", "</idnumber>", from = 0), element});
  }
  return questions;
}

// Takes the questions of an export and what each should be, by number:
// its sheet (0 for the whole list), sheets T and exercises a sheet K;
// checks its category, name, idnumber and exercise, and that no two share
// a name or an idnumber.
void expectQuestionsNamedForWhereTheyComeFrom(const std::vector<MoodleQuestion> &questions,
                                              const std::vector<int64_t> &numbers,
                                              const std::vector<Exercise> &list,
                                              const std::string &bounds, int64_t sheets,
                                              int64_t perSheet) {
  ASSERT_EQ(questions.size(), numbers.size());
  const std::string total = germanCount(static_cast<long long>(list.size()));
  std::set<std::string> names, idNumbers;
  for (size_t i = 0; i < questions.size(); ++i) {
    const MoodleQuestion &question = questions[i];
    const int64_t number = numbers[i];
    std::string category = "$course$/Aufgaben-Generator/Grenzen " + bounds;
    std::string from = "alle";
    if (sheets > 0) {
      from = "Blatt " + germanCount((number - 1) % sheets + 1) + " von " + germanCount(sheets);
      category += "/" + from + " (" + std::to_string(perSheet) + " je Blatt, liste)";
    }
    EXPECT_EQ(question.category, category);
    EXPECT_EQ(question.name, "Teilpunkte · Grenzen " + bounds + " · " + from + " · Nr. " +
                                 germanCount(number) + " von " + total);
    std::string lower = bounds.substr(0, bounds.find(' '));
    std::string upper = bounds.substr(bounds.rfind(' ') + 1);
    EXPECT_EQ(question.idNumber,
              "teilpunkte_" + lower + "_" + upper + "_" + std::to_string(number));
    names.insert(question.name);
    idNumbers.insert(question.idNumber);
    expectQuestionOf(question.whole, list[static_cast<size_t>(number - 1)]);
  }
  EXPECT_EQ(names.size(), questions.size());
  EXPECT_EQ(idNumbers.size(), questions.size());
}

// The whole list at -5..5, 4.4 MB, in files: each a document of its own
// within 2,000,000 bytes that names its category first, and together they
// hold every exercise once, in order, each named for the list and its
// number.
TEST(SheetProgram, CutsALargeMoodleExportIntoFilesThatHoldTheListOnce) {
  const std::vector<Exercise> list = listOf({-5, 5});
  std::vector<std::string> files = moodleFiles({"--von", "-5", "--bis", "5", "--alle"});
  ASSERT_GE(files.size(), 3u);
  std::vector<MoodleQuestion> questions;
  for (const std::string &file : files) {
    EXPECT_LE(file.size(), 2000000u);
    EXPECT_TRUE(file.starts_with(platformLines(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n  <question type=\"category\">\n")));
    EXPECT_TRUE(file.ends_with(platformLines("</question>\n</quiz>\n")));
    std::vector<MoodleQuestion> more = moodleQuestions(file);
    questions.insert(questions.end(), more.begin(), more.end());
  }
  std::vector<int64_t> numbers(list.size());
  std::iota(numbers.begin(), numbers.end(), 1);
  expectQuestionsNamedForWhereTheyComeFrom(questions, numbers, list, "-5 bis 5", 0, 0);
}

// A run of 60 sheets of 100 at -6..6 in the list's order, in files: each
// sheet in a category of its own under the bounds' one, named again at
// the start of a file that begins within it; every question named for its
// sheet and number, the sheets in order and each holding the numbers S,
// S + T, ...
TEST(SheetProgram, PutsEachSheetIntoACategoryOfItsOwn) {
  const std::vector<Exercise> list = listOf({-6, 6});
  const int64_t total = static_cast<int64_t>(list.size()), sheets = (total + 99) / 100;
  std::vector<std::string> files = moodleFiles(
      {"--von", "-6", "--bis", "6", "--aufgaben", "100", "--blatt", "3-62", "--folge", "liste"});
  ASSERT_GE(files.size(), 2u);
  std::vector<MoodleQuestion> questions;
  for (const std::string &file : files) {
    EXPECT_LE(file.size(), 2000000u);
    std::vector<MoodleQuestion> more = moodleQuestions(file);
    questions.insert(questions.end(), more.begin(), more.end());
  }
  std::vector<int64_t> numbers;
  for (int64_t sheet = 3; sheet <= 62; ++sheet)
    for (int64_t number = sheet; number <= total; number += sheets)
      numbers.push_back(number);
  expectQuestionsNamedForWhereTheyComeFrom(questions, numbers, list, "-6 bis 6", sheets, 100);
}

} // namespace
