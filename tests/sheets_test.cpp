// SPDX-License-Identifier: MIT
// The sheets drawn from the list: which exercises each sheet holds, the
// passes over the list, and the command line of aufgaben-blatt.
#include "list_order.h"
#include "numbers.h"
#include "options.h"
#include "reference_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The sheets of every (N, K) in the table hold every number from 1 to N
// exactly once, sheet S those from S in steps of T, and no two sheets
// differ in size by more than one.
TEST(Listing, PartitionsTheListIntoSheetsOfEvenSize) {
  // Besides ordinary sizes the table holds the edges: a quotient that comes out even (96 by 96),
  // fewer exercises than fit on a sheet (96 by 100, 3 by 10), a single exercise, and one exercise
  // to a sheet. The number of sheets is the quotient rounded up: 4896 / 10 is 489.6 and gives 490.
  const struct {
    int64_t total;
    int32_t perSheet;
    int64_t sheets;
  } cases[] = {
      {4896, 10, 490}, {4896, 100, 49}, {96, 10, 10}, {96, 96, 1},   {96, 100, 1},       {3, 10, 1},
      {1, 1, 1},       {7, 1, 7},       {10, 3, 4},   {101, 10, 11}, {441024, 7, 63004},
  };
  for (const auto &c : cases) {
    Listing listing = makeListing(c.total, c.perSheet, c.total);
    ASSERT_EQ(listing.sheets, c.sheets) << c.total << " " << c.perSheet;
    // Indexed by the exercise number itself, which starts at 1, so the vector has one slot more
    // than there are exercises and slot 0 stays unused.
    std::vector<int> seen(static_cast<size_t>(c.total + 1), 0);
    // The starting values are the opposite extremes, so the first sheet replaces both unless its
    // size already equals one of them.
    int64_t smallest = c.total, largest = 0;
    for (int64_t sheet = 1; sheet <= listing.sheets; ++sheet) {
      int64_t size = sheetSize(listing, sheet);
      smallest = std::min(smallest, size);
      largest = std::max(largest, size);
      ASSERT_LE(size, c.perSheet);
      for (int64_t position = 1; position <= size; ++position) {
        // For 10 exercises at 3 to a sheet there are 4 sheets: sheet 1 holds 1, 5 and 9, sheet 2
        // holds 2, 6 and 10, sheet 3 holds 3 and 7, sheet 4 holds 4 and 8.
        int64_t number = sheet + (position - 1) * listing.sheets;
        // An ASSERT and not an EXPECT, and placed before the count: the number is used as an index
        // next, and a number above the total would write past the end of the vector.
        ASSERT_LE(number, c.total);
        ++seen[static_cast<size_t>(number)];
        // Zero is no position, so the comparison below also fails if sheetOf leaves the value
        // unset.
        int64_t at = 0;
        // sheetOf is the way back from a number to its place. In the listing of 10 by 3, number 9
        // must give sheet 1 and position 3.
        EXPECT_EQ(sheetOf(listing, number, at), sheet);
        EXPECT_EQ(at, position);
      }
    }
    // Counts the slots that are exactly 1. A number left out stays at 0 and a number dealt twice
    // reaches 2, so either mistake brings the count below the total.
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), c.total) << c.total << " " << c.perSheet;
    EXPECT_LE(largest - smallest, 1) << c.total << " " << c.perSheet;
  }
}

// What a pass over the list hands on: the number and the exercise.
struct Seen {
  // Counted from 1, so it is one more than the index of the same exercise in the vector that
  // listOf returns.
  int64_t number;
  // Holds the points and the parts themselves, not the pointer that the visitor is handed, so the
  // comparison can wait until the pass is over.
  Candidate candidate;
};

// The numbered list as the search gives it.
std::vector<Candidate> listOf(const SearchBounds &bounds) {
  std::vector<Candidate> list;
  // The lambda captures nothing; the list reaches it through the context pointer given as the last
  // argument. The passes below hand over their vectors in the same way.
  searchEveryCandidate(
      bounds,
      [](const Exercise &e, void *context) {
        // A void pointer carries no type, so this cast has to name exactly the type of the object
        // whose address is passed below. The compiler would not notice if one of the two were
        // changed alone.
        static_cast<std::vector<Candidate> *>(context)->push_back({e.a, e.b, e.parts});
      },
      &list);
  return list;
}

bool same(const Candidate &x, const Candidate &y) {
  // The points are compared in order: the same two points with a and b exchanged count as a
  // different exercise. A field added to Candidate has to be added here too, or a difference in it
  // goes unseen.
  return x.a.x == y.a.x && x.a.y == y.a.y && x.a.z == y.a.z && x.b.x == y.b.x && x.b.y == y.b.y &&
         x.b.z == y.b.z && x.parts == y.parts;
}

// Counting, visiting and gathering agree with the search: the same N, the
// exercises numbered in its order, and a run of sheets holding just the
// exercises of their numbers, in their places.
TEST(Passes, NumberTheExercisesInTheOrderOfTheSearch) {
  // The bounds are not symmetrical about zero, so a mix-up of lower and upper or of their signs
  // changes the list.
  const SearchBounds bounds{-3, 4};
  std::vector<Candidate> list = listOf(bounds);
  // Keeps the comparisons from passing on an empty or tiny list. More than 100 exercises at 7 to a
  // sheet also make at least 15 sheets, so sheets 2 to 4, gathered below, exist.
  ASSERT_GT(list.size(), 100u);
  const int64_t total = static_cast<int64_t>(list.size());
  std::vector<int64_t> reported;
  // The callback notes each report as a percentage. A whole of 0 is noted as -1, which avoids a
  // division by zero. The values themselves are not compared; what counts is that at least one
  // report arrives.
  Progress progress{[](int64_t done, int64_t whole, void *context) {
                      auto &seen = *static_cast<std::vector<int64_t> *>(context);
                      seen.push_back(whole > 0 ? done * 100 / whole : -1);
                    },
                    &reported};
  EXPECT_EQ(countExercises(bounds, progress), total);
  EXPECT_FALSE(reported.empty());

  std::vector<Seen> visited;
  // The default filter has to let the whole list through, as the size is compared with that of the
  // unfiltered search. The empty braces at the end stand where the count above takes its Progress.
  visitExercises(
      bounds, total, PartsFilter{},
      [](const Numbered &found, void *context) {
        const Exercise &e = *found.exercise;
        static_cast<std::vector<Seen> *>(context)->push_back({found.number, {e.a, e.b, e.parts}});
      },
      &visited, {});
  // Has to stop the test on a difference, because the loop uses an index into visited to read from
  // list as well.
  ASSERT_EQ(visited.size(), list.size());
  for (size_t i = 0; i < visited.size(); ++i) {
    EXPECT_EQ(visited[i].number, static_cast<int64_t>(i + 1));
    EXPECT_TRUE(same(visited[i].candidate, list[i])) << i;
  }

  const int32_t perSheet = 7;
  Listing listing = makeListing(total, perSheet, total);
  // Sheets 2 to 4 at 7 places each take 21 slots, so kKeptCapacity must be no smaller than that
  // here.
  std::vector<KeptExercise> kept(kKeptCapacity);
  // Both sheet numbers are included in the run. Starting at 2 and not at 1 shows that the slots
  // are counted from the first sheet asked for.
  gatherSheets(bounds, listing, PartsFilter{}, 2, 4, kept.data(), {});
  for (int64_t sheet = 2; sheet <= 4; ++sheet) {
    // Stops at the real size of the sheet, which may be one below perSheet; the slot left over at
    // the end of a short sheet is not looked at.
    for (int64_t position = 1; position <= sheetSize(listing, sheet); ++position) {
      // Each sheet has perSheet slots to itself, even when it is shorter. Sheet 2 begins at slot
      // 0, and position 2 of sheet 3 lies at (3 - 2) * 7 + 2 - 1 = 8.
      const KeptExercise &one = kept[static_cast<size_t>((sheet - 2) * perSheet + position - 1)];
      int64_t number = sheet + (position - 1) * listing.sheets;
      EXPECT_EQ(one.number, number);
      EXPECT_TRUE(same(one.candidate, list[static_cast<size_t>(number - 1)])) << number;
    }
  }
}

TEST(PutGermanCount, GroupsThreeDigitsWithAPoint) {
  // 999 and 1000 lie on either side of the first point, and 0 must still give a digit. INT64_MAX
  // is the longest case, with 19 digits and 6 points, so kMaxIntegerText has to allow for at least
  // 25 characters.
  const struct {
    int64_t count;
    const char *text;
  } cases[] = {{0, "0"},
               {7, "7"},
               {999, "999"},
               {1000, "1.000"},
               {4896, "4.896"},
               {441024, "441.024"},
               {23747424, "23.747.424"},
               {INT64_MAX, "9.223.372.036.854.775.807"}};
  for (const auto &c : cases) {
    char text[kMaxIntegerText];
    // The extent of the text comes from what putGermanCount returns, not from a closing zero, so a
    // wrong return value shows up as a wrong text.
    EXPECT_EQ(std::string(text, putGermanCount(text, c.count)), c.text);
  }
}

// Takes arguments; reads them as aufgaben-blatt does. Returns what to do,
// and the choice and complaint made.
struct Read {
  Command command;
  SheetChoice choice;
  // An owned copy, because the Complaint that readCommandLine fills is local to readLine.
  std::string complaint;
};
Read readLine(std::vector<const char *> arguments) {
  // The braces initialise every field, so a test that looks at the choice after a refusal does not
  // read an indeterminate value.
  Read read{};
  Complaint complaint{};
  // The arguments are passed without a program name in front. An empty list gives a count of 0,
  // and data() may then be null.
  read.command =
      readCommandLine(static_cast<int>(arguments.size()), arguments.data(), read.choice, complaint);
  read.complaint.assign(complaint.text, complaint.size);
  return read;
}

TEST(ReadCommandLine, TakesTheOptionsAndTheirDefaults) {
  // Mixes both ways of giving a value in one call. "-3" after "--von" begins with a minus sign and
  // must still be read as its value, not as an option.
  Read read = readLine({"--von", "-3", "--bis=7", "--aufgaben", "12", "--blatt=2-5", "--format",
                        "html", "--ohne-loesungen", "--duplex"});
  ASSERT_EQ(read.command, Command::kWrite) << read.complaint;
  EXPECT_EQ(read.choice.bounds.lower, -3);
  EXPECT_EQ(read.choice.bounds.upper, 7);
  EXPECT_EQ(read.choice.perSheet, 12);
  EXPECT_EQ(read.choice.firstSheet, 2);
  EXPECT_EQ(read.choice.lastSheet, 5);
  EXPECT_EQ(read.choice.format, SheetFormat::kHtml);
  // "--ohne-loesungen" switches something off, so giving it makes key false; without it key is
  // true, as the defaults below show. "--ohne-punkte" and points work the same way.
  EXPECT_FALSE(read.choice.key);
  EXPECT_FALSE(read.choice.all);
  EXPECT_TRUE(read.choice.duplex);

  // No arguments at all is a valid command and not a usage error. The expectations that follow pin
  // each default, so a changed default has to be changed here as well.
  Read defaults = readLine({});
  ASSERT_EQ(defaults.command, Command::kWrite);
  EXPECT_EQ(defaults.choice.bounds.lower, -5);
  EXPECT_EQ(defaults.choice.bounds.upper, 5);
  EXPECT_EQ(defaults.choice.perSheet, 10);
  EXPECT_EQ(defaults.choice.firstSheet, 1);
  EXPECT_EQ(defaults.choice.lastSheet, 1);
  EXPECT_EQ(defaults.choice.format, SheetFormat::kText);
  EXPECT_TRUE(defaults.choice.key);
  EXPECT_FALSE(defaults.choice.duplex);
  EXPECT_EQ(defaults.choice.texts.title, "Teilpunkte einer Strecke im Raum");
  EXPECT_EQ(defaults.choice.texts.headLine, "");
  EXPECT_EQ(defaults.choice.texts.date, "");
  EXPECT_TRUE(defaults.choice.points);
  EXPECT_FALSE(defaults.choice.shortKey);
  // Zero means that no groups were asked for; "--gruppen" sets 1 further down.
  EXPECT_EQ(defaults.choice.firstGroup, 0);

  Read head =
      readLine({"--titel", "Klassenarbeit <2> & „Teilpunkte“", "--kopfzeile=Mathe 10b", "--datum",
                "12.03.2027", "--ohne-punkte", "--kurzloesung", "--gruppen", "--blatt", "3-4"});
  ASSERT_EQ(head.command, Command::kWrite) << head.complaint;
  // The text comes through exactly as typed, with its angle brackets and ampersand; nothing is
  // escaped while the options are read.
  EXPECT_EQ(head.choice.texts.title, "Klassenarbeit <2> & „Teilpunkte“");
  EXPECT_EQ(head.choice.texts.headLine, "Mathe 10b");
  EXPECT_EQ(head.choice.texts.date, "12.03.2027");
  EXPECT_FALSE(head.choice.points);
  EXPECT_TRUE(head.choice.shortKey);
  // Groups start at 1 although the sheets asked for are 3 and 4: the first group does not follow
  // from the first sheet.
  EXPECT_EQ(head.choice.firstGroup, 1);

  // "--" ends the options, and nothing needs to follow it.
  Read all = readLine({"--alle", "--format", "moodle", "--von", "-1000", "--bis", "+100", "--datei",
                       "3", "--dateigroesse=8", "--"});
  ASSERT_EQ(all.command, Command::kWrite) << all.complaint;
  EXPECT_EQ(all.choice.file, 3);
  EXPECT_EQ(all.choice.fileMegabytes, 8);
  // "--datei 0" is refused as an argument, so 0 can only mean that no file number was given.
  EXPECT_EQ(defaults.choice.file, 0);
  EXPECT_EQ(defaults.choice.fileMegabytes, 2);
  EXPECT_TRUE(all.choice.all);
  EXPECT_EQ(all.choice.format, SheetFormat::kMoodle);
  // -1000 and 100 are the outermost bounds accepted, and "+100" shows that a leading plus sign is
  // allowed. One step further, -1001 and 101 are refused below.
  EXPECT_EQ(all.choice.bounds.lower, -1000);
  EXPECT_EQ(all.choice.bounds.upper, 100);

  // Help wins even when it follows another complete option.
  EXPECT_EQ(readLine({"--blatt", "3", "--help"}).command, Command::kHelp);
  EXPECT_EQ(readLine({"-h"}).command, Command::kHelp);
  EXPECT_EQ(readLine({"--version"}).command, Command::kVersion);
}

// Each option that takes a value takes it as the next argument and after
// "=", alike.
TEST(ReadCommandLine, TakesEachValueInBothForms) {
  // Each value differs from the default, which the last expectation of the loop relies on. "Test =
  // 1" contains an equals sign itself, so the joined form must be split at the first one only.
  const struct {
    const char *name;
    const char *value;
  } cases[] = {{"--von", "-3"},           {"--bis", "7"},         {"--aufgaben", "12"},
               {"--blatt", "2-5"},        {"--blatt", "4"},       {"--format", "moodle"},
               {"--titel", "Test = 1"},   {"--kopfzeile", "10b"}, {"--datum", "1.2.2027"},
               {"--kennung", "93XX-BAVJ"}};
  // Hides the function of the same name that compares exercises. It covers the fields that the
  // options in the table change; a row for an option with a field of its own needs that field
  // added here, or the loop sees no difference from the defaults.
  auto same = [](const SheetChoice &x, const SheetChoice &y) {
    return x.bounds.lower == y.bounds.lower && x.bounds.upper == y.bounds.upper &&
           x.perSheet == y.perSheet && x.firstSheet == y.firstSheet && x.lastSheet == y.lastSheet &&
           x.format == y.format && x.texts.title == y.texts.title &&
           x.texts.headLine == y.texts.headLine && x.texts.date == y.texts.date;
  };
  for (const auto &c : cases) {
    Read apart = readLine({c.name, c.value});
    // A named string, so that the pointer handed to readLine stays valid until the end of the loop
    // body.
    std::string joined = std::string(c.name) + "=" + c.value;
    Read together = readLine({joined.c_str()});
    ASSERT_EQ(apart.command, Command::kWrite) << joined << apart.complaint;
    ASSERT_EQ(together.command, Command::kWrite) << joined << together.complaint;
    EXPECT_TRUE(same(apart.choice, together.choice)) << joined;
    // Without this, an option that is accepted but ignored in both forms would pass, since two
    // unchanged choices are equal.
    EXPECT_FALSE(same(apart.choice, readLine({}).choice)) << joined;
  }
}

TEST(ReadCommandLine, RefusesWhatItCannotRead) {
  // One character more than the 80 allowed. It is declared before the table because a row there
  // keeps a pointer into it.
  const std::string tooLong(81, 'x');
  // Many rows sit right beside a limit: -1001 and 101 for the bounds, 0 and 101 for "--aufgaben",
  // 9 for "--dateigroesse". 2147483648 and -2147483649 lie just outside 32 bits and must be
  // repeated as typed, not wrapped. "--von 6" is refused on its own because it is checked against
  // the default upper bound 5.
  const struct {
    // Some literals with hex escapes are split in two, since such an escape takes in all hex
    // digits that follow: without the split, the 31 after \x9B would become part of it. Keep the
    // split when changing these rows.
    std::vector<const char *> arguments;
    // The complaint without the hint about "--help", which the loop appends. With "--kennung",
    // 93XX-BAVJ is accepted, while 93XX-BAJV, with its last two characters exchanged, gets a
    // complaint of its own about a copying mistake.
    const char *complaint;
  } cases[] = {
      {{"--farbe"}, "unbekannte Option „--farbe“"},
      {{"-v"}, "unbekannte Option „-v“"},
      {{"blatt"}, "unerwartetes Argument „blatt“"},
      {{"--von"}, "„--von“ braucht einen Wert"},
      {{"--von", "drei"}, "„--von“ erwartet eine ganze Zahl von -1000 bis 100, nicht „drei“"},
      {{"--bis", "3.5"}, "„--bis“ erwartet eine ganze Zahl von -1000 bis 100, nicht „3.5“"},
      {{"--bis", ""}, "„--bis“ erwartet eine ganze Zahl von -1000 bis 100, nicht „“"},
      {{"--bis=+-3"}, "„--bis“ erwartet eine ganze Zahl von -1000 bis 100, nicht „+-3“"},
      {{"--von", "-2147483649"},
       "„--von“ erwartet eine ganze Zahl von -1000 bis 100, nicht „-2147483649“"},
      {{"--bis", "101"}, "„--bis“ erwartet eine ganze Zahl von -1000 bis 100, nicht „101“"},
      {{"--bis", "2147483648"},
       "„--bis“ erwartet eine ganze Zahl von -1000 bis 100, nicht „2147483648“"},
      {{"--von", "-1001"}, "„--von“ erwartet eine ganze Zahl von -1000 bis 100, nicht „-1001“"},
      {{"--bis", "-1001"}, "„--bis“ erwartet eine ganze Zahl von -1000 bis 100, nicht „-1001“"},
      {{"--von", "101"}, "„--von“ erwartet eine ganze Zahl von -1000 bis 100, nicht „101“"},
      // A minus sign (U+2212), a fullwidth digit and a fullwidth minus are
      // no ASCII, and no number here.
      {{"--von", "−3"}, "„--von“ erwartet eine ganze Zahl von -1000 bis 100, nicht „−3“"},
      {{"--von", "３"}, "„--von“ erwartet eine ganze Zahl von -1000 bis 100, nicht „３“"},
      {{"--von", "－3"}, "„--von“ erwartet eine ganze Zahl von -1000 bis 100, nicht „－3“"},
      {{"--aufgaben", "0"}, "„--aufgaben“ erwartet eine ganze Zahl von 1 bis 100, nicht „0“"},
      {{"--aufgaben", "101"}, "„--aufgaben“ erwartet eine ganze Zahl von 1 bis 100, nicht „101“"},
      {{"--von", "7", "--bis", "3"},
       "die Grenzen sind vertauscht: die untere Grenze 7 liegt über der oberen 3"},
      {{"--von", "6"}, "die Grenzen sind vertauscht: die untere Grenze 6 liegt über der oberen 5"},
      {{"--von", "1", "--von=2"}, "„--von“ ist zweimal angegeben"},
      {{"--format", "html", "--format", "html"}, "„--format“ ist zweimal angegeben"},
      {{"--alle", "--alle"}, "„--alle“ ist zweimal angegeben"},
      {{"--duplex", "--duplex"}, "„--duplex“ ist zweimal angegeben"},
      {{"--ohne-loesungen", "--ohne-loesungen"}, "„--ohne-loesungen“ ist zweimal angegeben"},
      {{"--", "--von", "3"}, "unerwartetes Argument „--von“"},
      {{"--", "--"}, "unerwartetes Argument „--“"},
      {{"--blatt", "0"},
       "„--blatt“ erwartet eine Blattnummer ab 1 wie 3 oder einen Bereich wie 3-5, nicht „0“"},
      {{"--blatt", "5-3"},
       "„--blatt“ erwartet eine Blattnummer ab 1 wie 3 oder einen Bereich wie 3-5, nicht „5-3“"},
      {{"--blatt", "3-"},
       "„--blatt“ erwartet eine Blattnummer ab 1 wie 3 oder einen Bereich wie 3-5, nicht „3-“"},
      {{"--format", "pdf"}, "„--format“ erwartet text, html oder moodle, nicht „pdf“"},
      {{"--alle", "--blatt", "2"},
       "„--alle“ nimmt jede Aufgabe der Liste; „--blatt“ passt nicht dazu"},
      {{"--aufgaben", "5", "--alle"},
       "„--alle“ nimmt jede Aufgabe der Liste; „--aufgaben“ passt nicht dazu"},
      {{"--datei", "0", "--format", "moodle"},
       "„--datei“ erwartet eine Dateinummer ab 1, nicht „0“"},
      {{"--dateigroesse", "9", "--format", "moodle"},
       "„--dateigroesse“ erwartet eine ganze Zahl von 1 bis 8, nicht „9“"},
      {{"--datei", "2"}, "„--datei“ gilt nur für --format moodle"},
      {{"--format", "html", "--dateigroesse", "4"},
       "„--dateigroesse“ gilt nur für --format moodle"},
      // The texts of the head: data, plain and short.
      {{"--titel", ""}, "„--titel“ braucht einen Text"},
      {{"--titel"}, "„--titel“ braucht einen Wert"},
      {{"--titel", "a", "--titel=b"}, "„--titel“ ist zweimal angegeben"},
      {{"--titel", tooLong.c_str()}, "„--titel“ hat mehr als 80 Zeichen"},
      {{"--kopfzeile", "Klasse\n10b"}, "„--kopfzeile“ darf keinen Zeilenumbruch enthalten"},
      {{"--kopfzeile", "Klasse\r10b"}, "„--kopfzeile“ darf keinen Zeilenumbruch enthalten"},
      {{"--titel", "Test\xC2\x85"}, "„--titel“ darf keinen Zeilenumbruch enthalten"},
      {{"--titel", "Test\xE2\x80\xA8"}, "„--titel“ darf keinen Zeilenumbruch enthalten"},
      {{"--titel", "Test\xE2\x80\xA9"}, "„--titel“ darf keinen Zeilenumbruch enthalten"},
      {{"--datum", "12.\t3."}, "„--datum“ darf kein Steuerzeichen enthalten"},
      {{"--datum", "\x1B[31m"}, "„--datum“ darf kein Steuerzeichen enthalten"},
      {{"--datum", "x\x7F"}, "„--datum“ darf kein Steuerzeichen enthalten"},
      {{"--titel", "\xC2\x9B"
                   "31m"},
       "„--titel“ darf kein Steuerzeichen enthalten"},
      {{"--titel", "\xE2\x80\xAE"
                   "gnuröT"},
       "„--titel“ darf keine Zeichen enthalten, die die Schreibrichtung umstellen"},
      {{"--titel", "a\xE2\x80\xAA"
                   "b"},
       "„--titel“ darf keine Zeichen enthalten, die die Schreibrichtung umstellen"},
      {{"--kopfzeile", "\xE2\x81\xA6"
                       "x"
                       "\xE2\x81\xA9"},
       "„--kopfzeile“ darf keine Zeichen enthalten, die die Schreibrichtung umstellen"},
      {{"--titel", "\xC3\x28"}, "„--titel“ ist kein gültiges UTF-8"},
      {{"--titel", "Test \xE4"}, "„--titel“ ist kein gültiges UTF-8"},
      {{"--titel", "\xC0\xAF"}, "„--titel“ ist kein gültiges UTF-8"},
      {{"--titel", "\xED\xA0\x80"}, "„--titel“ ist kein gültiges UTF-8"},
      {{"--titel", "\xF4\x90\x80\x80"}, "„--titel“ ist kein gültiges UTF-8"},
      {{"--titel", "\xE2\x82"}, "„--titel“ ist kein gültiges UTF-8"},
      // What goes together, and what does not.
      {{"--duplex"}, "„--duplex“ gilt nur für --format html"},
      {{"--duplex", "--format", "moodle"}, "„--duplex“ gilt nur für --format html"},
      {{"--datum", "12.03.2027", "--format", "moodle"}, "„--datum“ gilt nicht für --format moodle"},
      {{"--kopfzeile", "10b", "--format", "moodle"},
       "„--kopfzeile“ gilt nicht für --format moodle"},
      {{"--ohne-punkte", "--format", "moodle"}, "„--ohne-punkte“ gilt nicht für --format moodle"},
      {{"--kurzloesung", "--format", "moodle"}, "„--kurzloesung“ gilt nicht für --format moodle"},
      {{"--kurzloesung", "--ohne-loesungen"},
       "„--kurzloesung“ und „--ohne-loesungen“ passen nicht zusammen"},
      {{"--alle", "--kurzloesung"},
       "„--alle“ nimmt jede Aufgabe der Liste; „--kurzloesung“ passt nicht dazu"},
      {{"--alle", "--ohne-punkte"},
       "„--alle“ nimmt jede Aufgabe der Liste; „--ohne-punkte“ passt nicht dazu"},
      // The Kennung: one of a sheet, and no option beside it that it names.
      {{"--kennung", "93XX-BAV!"},
       "„--kennung“ erwartet die Kennung eines Blattes, Ziffern und Buchstaben wie auf dem "
       "Blatt, nicht „93XX-BAV!“"},
      {{"--kennung", ""},
       "„--kennung“ erwartet die Kennung eines Blattes, Ziffern und Buchstaben wie auf dem "
       "Blatt, nicht „“"},
      {{"--kennung", "93XX-BAJV"},
       "die Kennung „93XX-BAJV“ ist nicht richtig abgeschrieben: ihr letztes Zeichen prüft die "
       "anderen und passt nicht zu ihnen"},
      {{"--kennung", "93XX-BAVJ", "--von", "-3"},
       "„--kennung“ nennt das Blatt schon; „--von“ passt nicht dazu"},
      {{"--blatt", "2", "--kennung", "93XX-BAVJ"},
       "„--kennung“ nennt das Blatt schon; „--blatt“ passt nicht dazu"},
      {{"--kennung", "93XX-BAVJ", "--teile", "2"},
       "„--kennung“ nennt das Blatt schon; „--teile“ passt nicht dazu"},
      {{"--kennung", "93XX-BAVJ", "--gruppen"},
       "„--kennung“ nennt das Blatt schon; „--gruppen“ passt nicht dazu"},
      {{"--kennung", "93XX-BAVJ", "--folge", "liste"},
       "„--kennung“ nennt das Blatt schon; „--folge“ passt nicht dazu"},
      {{"--kennung", "93XX-BAVJ", "--aufgaben", "2"},
       "„--kennung“ nennt das Blatt schon; „--aufgaben“ passt nicht dazu"},
      {{"--kennung", "93XX-BAVJ", "--alle"},
       "„--kennung“ nennt das Blatt schon; „--alle“ passt nicht dazu"},
  };
  for (const auto &c : cases) {
    Read read = readLine(c.arguments);
    // EXPECT lets the loop go on, so one run shows all rows that fail; the complaint is printed to
    // tell which row it was.
    EXPECT_EQ(read.command, Command::kUsageError) << c.complaint;
    // Compares the whole text, so any change to the wording of a complaint has to be made in the
    // table too.
    EXPECT_EQ(read.complaint, std::string(c.complaint) + " (mehr mit --help)");
  }
}

// What a text of the head may hold: up to 80 characters of any script,
// umlauts and emoji, and what means something to HTML and XML, which the
// forms escape.
TEST(ReadCommandLine, TakesAnyPlainTextOfUpTo80CharactersForTheHead) {
  // Eighty characters but 160 bytes in UTF-8, so a limit that counted bytes would refuse this
  // text.
  std::string umlauts;
  for (int i = 0; i < 80; ++i)
    umlauts += "ä";
  // The strings in the braces live until the loop ends, so the pointers taken from them inside
  // stay valid.
  for (const std::string &text :
       {umlauts, std::string(80, 'W'), std::string("<script>alert(1)</script>"),
        std::string("]]><!-- & \"'"), std::string("Mathe 🙂 数学 Ελληνικά"),
        std::string("\xE2\x80\x8F"
                    "עברית")}) {
    for (const char *option : {"--titel", "--kopfzeile", "--datum"}) {
      // The format is html because "--kopfzeile" and "--datum" are refused together with moodle.
      Read read = readLine({option, text.c_str(), "--format", "html"});
      ASSERT_EQ(read.command, Command::kWrite) << option << " " << read.complaint;
    }
  }
}

// Takes a text; returns whether it is whole UTF-8: every sequence complete.
bool wholeUtf8(const std::string &text) {
  // The loop header has no step: i moves on at the end of the body by the length of the sequence
  // just checked, so it stands on the start of a character each time round.
  for (size_t i = 0; i < text.size();) {
    // Plain char may be signed, and a byte such as 0xC3 would then be negative and pass for one
    // below 0x80.
    auto lead = static_cast<unsigned char>(text[i]);
    // The first byte tells the length. The bytes from 0x80 to 0xBF only continue a character and
    // cannot begin one, so they get 0. For "ä", the bytes C3 A4, the lead C3 gives 2.
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Catches a sequence cut off by the end of the text, and must come before the loop below,
    // which reads up to length - 1 bytes further on.
    if (length == 0 || i + length > text.size())
      return false;
    for (size_t k = 1; k < length; ++k) {
      // The mask keeps the top two bits, which are 10 in a continuing byte: A4 & C0 is 80, while a
      // letter such as 0x28 gives 0 and fails.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
        return false;
    }
    i += length;
  }
  // An empty text gets here without entering the loop and counts as whole.
  return true;
}

// A long argument is repeated up to its first 200 bytes, cut where a
// character starts, then "…"; the closing quote and the hint stay.
TEST(ReadCommandLine, CutsALongArgumentBetweenCharacters) {
  // Two texts that differ by one leading byte. In umlauts each character starts at an even offset,
  // so byte 200 is a clean place to cut; the "x" in odd shifts them all by one, and the same cut
  // would split an "ä".
  std::string umlauts, odd = "x";
  for (int i = 0; i < 300; ++i)
    umlauts += "ä";
  odd += umlauts;
  // For odd the cut falls back to 199 bytes, "x" and 99 umlauts: the next one would take up bytes
  // 200 and 201. The last row shows that an unexpected argument is cut by the same rule as a
  // refused value.
  const struct {
    // These point into umlauts and odd, so both strings must stay unchanged from here on.
    std::vector<const char *> arguments;
    std::string complaint;
  } cases[] = {
      {{"--bis", umlauts.c_str()},
       "„--bis“ erwartet eine ganze Zahl von -1000 bis 100, nicht „" + umlauts.substr(0, 200) +
           "…“"},
      {{"--bis", odd.c_str()},
       "„--bis“ erwartet eine ganze Zahl von -1000 bis 100, nicht „" + odd.substr(0, 199) + "…“"},
      {{odd.c_str()}, "unerwartetes Argument „" + odd.substr(0, 199) + "…“"},
  };
  for (const auto &c : cases) {
    Read read = readLine(c.arguments);
    EXPECT_EQ(read.command, Command::kUsageError);
    EXPECT_EQ(read.complaint, c.complaint + " (mehr mit --help)");
    // Checks the complaint as a whole and does not depend on the lengths worked out in the table,
    // so a character cut in half is found even if a row expects the wrong cut.
    EXPECT_TRUE(wholeUtf8(read.complaint)) << read.complaint;
  }
}

} // namespace
