// SPDX-License-Identifier: MIT
// The graded order as a teacher meets it: class sets printed by the real
// aufgaben-blatt and read back from their keys, each checked for what the
// order promises: every n kept in equal share on every sheet, easy to hard,
// no exercise twice and no segment twice on a sheet, the two versions of a
// test with the same n in every slot but no segment in common and hardly
// ever the same point A, and answers that differ from desk to desk.
#include "counts.h"
#include "list_index.h"
#include "program.h"
#include "reference_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const char *const kSheets = AUFGABEN_BLATT;

// One entry of a key as printed: its number in the list and what the
// solution shows of it.
struct KeyEntry {
  long long number;
  int slot; // "Aufgabe j"
  std::array<long long, 3> a, b;
  int parts;
  long long length;
  long long partDistance;
};

// Takes a number as the sheets write it, "4.896"; returns it.
long long readCount(const std::string &text) {
  std::string digits;
  for (char c : text)
    if (c != '.')
      digits += c;
  return std::stoll(digits);
}

// Takes the text of a run of sheets with their keys; returns the entries of
// each key, in the order of the sheets.
std::vector<std::vector<KeyEntry>> readKeys(const std::string &text) {
  static const std::regex heading(R"(^Nr\. ([0-9.]+) \(Aufgabe ([0-9]+)\))");
  static const std::regex point(R"(P([0-9]+)\((-?[0-9]+)\|(-?[0-9]+)\|(-?[0-9]+)\))");
  static const std::regex distances(
      R"(Länge der Strecke AB: ([0-9]+), Abstand benachbarter\s+Teilpunkte: ([0-9]+))");
  std::vector<std::vector<KeyEntry>> keys;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\f', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string page = text.substr(start, end - start);
    start = end + 1;
    std::vector<KeyEntry> entries;
    // Each entry runs from its heading at the start of a line to the next.
    std::vector<size_t> begins;
    for (size_t at = 0; at < page.size(); at = page.find('\n', at) + 1) {
      if (page.compare(at, 4, "Nr. ") == 0)
        begins.push_back(at);
      if (page.find('\n', at) == std::string::npos)
        break;
    }
    for (size_t i = 0; i < begins.size(); ++i) {
      const std::string entry =
          page.substr(begins[i], (i + 1 < begins.size() ? begins[i + 1] : page.size()) - begins[i]);
      std::smatch m;
      EXPECT_TRUE(std::regex_search(entry, m, heading)) << entry;
      KeyEntry e{};
      e.number = readCount(m[1]);
      e.slot = std::stoi(m[2]);
      std::vector<std::array<long long, 3>> points;
      for (auto it = std::sregex_iterator(entry.begin(), entry.end(), point);
           it != std::sregex_iterator(); ++it)
        points.push_back({std::stoll((*it)[2]), std::stoll((*it)[3]), std::stoll((*it)[4])});
      EXPECT_GE(points.size(), 3u) << entry;
      if (points.size() < 3)
        continue;
      e.a = points.front();
      e.b = points.back();
      e.parts = static_cast<int>(points.size()) - 1;
      EXPECT_TRUE(std::regex_search(entry, m, distances)) << entry;
      e.length = std::stoll(m[1]);
      e.partDistance = std::stoll(m[2]);
      entries.push_back(e);
    }
    if (!entries.empty())
      keys.push_back(entries);
    if (end == text.size())
      break;
  }
  return keys;
}

// Takes an entry; returns its segment, the two points in either order.
std::array<long long, 6> segmentOf(const KeyEntry &e) {
  if (e.b < e.a)
    return {e.b[0], e.b[1], e.b[2], e.a[0], e.a[1], e.a[2]};
  return {e.a[0], e.a[1], e.a[2], e.b[0], e.b[1], e.b[2]};
}

// What the list holds, as the test knows it on its own: every exercise of
// narrow bounds by the search, or only the strata of wide ones.
struct Listed {
  Candidate candidate;
  long long partDistance;
};
struct ListFacts {
  std::vector<Listed> list;                             // narrow bounds only
  std::map<int, std::map<long long, long long>> strata; // n: part distance: exercises
  long long whole = 0;
};

// The index of the bounds last asked about, which the wide bounds' facts
// and their numbers share.
ListIndex sharedIndex;

// Takes bounds; returns what the list holds: by the search where the list
// is short, else by the count engine (tested against the search on its
// own).
ListFacts factsOf(const SearchBounds &bounds) {
  ListFacts facts;
  if (bounds.upper - bounds.lower <= 20) {
    searchEveryCandidate(
        bounds,
        [](const Exercise &e, void *context) {
          static_cast<std::vector<Listed> *>(context)->push_back(
              {{e.a, e.b, e.parts}, static_cast<long long>(e.partDistance)});
        },
        &facts.list);
    for (const Listed &e : facts.list)
      ++facts.strata[e.candidate.parts][e.partDistance];
    facts.whole = static_cast<long long>(facts.list.size());
    return facts;
  }
  static Stratum strata[20000];
  prepareList(bounds, sharedIndex);
  const int count = listStrata(sharedIndex, everyExercise(), strata, 20000);
  for (int i = 0; i < count; ++i) {
    facts.strata[strata[i].parts][strata[i].partDistance] = strata[i].count;
    facts.whole += strata[i].count;
  }
  return facts;
}

// One class set to check: bounds, K, the part counts chosen (or none) and
// those the test expects to be kept.
struct ClassSet {
  SearchBounds bounds;
  int perSheet;
  const char *parts;
  std::vector<int> kept;
};

// Takes a class set; prints it (at most 30 sheets) and checks every
// promise of the graded order on what it reads back.
void checkClassSet(const ClassSet &c) {
  const std::string name = std::to_string(c.bounds.lower) + ".." + std::to_string(c.bounds.upper) +
                           " K " + std::to_string(c.perSheet) +
                           (c.parts ? std::string(" n ") + c.parts : "");
  const ListFacts facts = factsOf(c.bounds);
  // T, as the order's rule gives it: each n's segments (its exercises with
  // B.x > A.x, half of them) fill as many sheets as its share allows.
  const int k = static_cast<int>(c.kept.size());
  long long sheets = -1;
  std::map<int, int> shares;
  for (int i = 0; i < k; ++i) {
    const int share = c.perSheet / k + (i < c.perSheet % k ? 1 : 0);
    shares[c.kept[i]] = share;
    long long exercises = 0;
    for (const auto &[d, count] : facts.strata.at(c.kept[i]))
      exercises += count;
    if (share > 0 && (sheets < 0 || exercises / 2 / share < sheets))
      sheets = exercises / 2 / share;
  }
  ASSERT_GT(sheets, 0) << name;
  const long long last = std::min(30LL, sheets);
  std::vector<std::string> arguments = {"--von",      std::to_string(c.bounds.lower),
                                        "--bis",      std::to_string(c.bounds.upper),
                                        "--aufgaben", std::to_string(c.perSheet)};
  if (c.parts != nullptr)
    arguments.insert(arguments.end(), {"--teile", c.parts});
  std::vector<std::string> run = arguments;
  run.insert(run.end(), {"--blatt", "1-" + std::to_string(last)});
  Finished printed = runProgram(kSheets, "", run);
  ASSERT_EQ(printed.status, 0) << name << printed.errors;
  const std::vector<std::vector<KeyEntry>> keys = readKeys(printed.output);
  ASSERT_EQ(static_cast<long long>(keys.size()), last) << name;

  // A part count is open when it has two part distances of 30 exercises or
  // more: its slots can differ from desk to desk.
  std::set<int> open;
  for (const auto &[parts, distances] : facts.strata) {
    int large = 0;
    for (const auto &[d, count] : distances)
      large += count >= 30;
    if (large >= 2)
      open.insert(parts);
  }

  ListIndex &index = sharedIndex;
  std::set<std::array<long long, 7>> seen;
  for (long long s = 0; s < last; ++s) {
    const std::vector<KeyEntry> &key = keys[static_cast<size_t>(s)];
    const std::string sheet = name + ", sheet " + std::to_string(s + 1);
    ASSERT_EQ(static_cast<int>(key.size()), c.perSheet) << sheet;
    std::map<int, int> count;
    std::set<std::array<long long, 6>> segments;
    for (size_t j = 0; j < key.size(); ++j) {
      const KeyEntry &e = key[j];
      EXPECT_EQ(e.slot, static_cast<int>(j) + 1) << sheet;
      ++count[e.parts];
      EXPECT_TRUE(shares.count(e.parts)) << sheet << ": n = " << e.parts << " is not kept";
      // Easy to hard: by n, then by the length of AB.
      if (j > 0) {
        EXPECT_LE(std::make_pair(key[j - 1].parts, key[j - 1].length),
                  std::make_pair(e.parts, e.length))
            << sheet << ", slot " << j + 1 << ": not easy to hard";
      }
      EXPECT_EQ(e.length, e.partDistance * e.parts) << sheet;
      EXPECT_TRUE(seen.insert({e.a[0], e.a[1], e.a[2], e.b[0], e.b[1], e.b[2], e.parts}).second)
          << sheet << ": Nr. " << e.number << " twice in the class set";
      EXPECT_TRUE(segments.insert(segmentOf(e)).second)
          << sheet << ": a segment twice, Nr. " << e.number;
      // The exercise of its number in the list.
      ASSERT_GE(e.number, 1) << sheet;
      ASSERT_LE(e.number, facts.whole) << sheet;
      if (!facts.list.empty()) {
        const Candidate &x = facts.list[static_cast<size_t>(e.number - 1)].candidate;
        EXPECT_TRUE(x.a.x == e.a[0] && x.a.y == e.a[1] && x.a.z == e.a[2] && x.b.x == e.b[0] &&
                    x.b.y == e.b[1] && x.b.z == e.b[2] && x.parts == e.parts)
            << sheet << ": Nr. " << e.number << " is not the list's";
      } else {
        const Candidate x{.a = {double(e.a[0]), double(e.a[1]), double(e.a[2])},
                          .b = {double(e.b[0]), double(e.b[1]), double(e.b[2])},
                          .parts = e.parts};
        EXPECT_EQ(numberOf(index, x), e.number) << sheet;
      }
    }
    // Every n kept in equal share: its own share, which differs by at most
    // one from any other's.
    for (const auto &[parts, share] : shares)
      EXPECT_EQ(count[parts], share) << sheet << ": n = " << parts;
  }

  // The two versions of a test: sheets 1 and 2, 3 and 4, ...
  long long slots = 0, sameA = 0;
  for (long long s = 0; s + 1 < last; s += 2) {
    const std::vector<KeyEntry> &x = keys[static_cast<size_t>(s)];
    const std::vector<KeyEntry> &y = keys[static_cast<size_t>(s + 1)];
    const std::string pair =
        name + ", sheets " + std::to_string(s + 1) + " and " + std::to_string(s + 2);
    std::set<std::array<long long, 6>> segments;
    for (const KeyEntry &e : x)
      segments.insert(segmentOf(e));
    int openSlots = 0, sameDistance = 0;
    for (size_t j = 0; j < x.size(); ++j) {
      EXPECT_EQ(x[j].parts, y[j].parts) << pair << ", slot " << j + 1;
      EXPECT_FALSE(segments.count(segmentOf(y[j]))) << pair << ": a segment in common";
      ++slots;
      sameA += x[j].a == y[j].a;
      if (open.count(x[j].parts)) {
        ++openSlots;
        sameDistance += x[j].partDistance == y[j].partDistance;
      }
    }
    EXPECT_LE(2 * sameDistance, openSlots) << pair << ": the same part distance in " << sameDistance
                                           << " of " << openSlots << " open slots";
  }
  EXPECT_LE(10 * sameA, slots) << name << ": the same A in " << sameA << " of " << slots
                               << " slots of versions";
  // Desk to desk: no open slot with one part distance on every sheet.
  for (size_t j = 0; last >= 2 && j < keys[0].size(); ++j) {
    if (!open.count(keys[0][j].parts))
      continue;
    std::set<long long> distances;
    for (const std::vector<KeyEntry> &key : keys)
      distances.insert(key[j].partDistance);
    EXPECT_GE(distances.size(), 2u) << name << ", slot " << j + 1 << ": part distance "
                                    << *distances.begin() << " on all " << last << " sheets";
  }

  // The sheet past T is refused, and names T, "6.576 Blätter".
  run = arguments;
  run.insert(run.end(), {"--blatt", std::to_string(sheets + 1)});
  Finished past = runProgram(kSheets, "", run);
  EXPECT_EQ(past.status, 1) << name;
  EXPECT_NE(past.errors.find(" " + germanCount(sheets) + " Blätter"), std::string::npos)
      << name << ": " << past.errors;
}

TEST(GradedSheets, KeepTheirPromisesOverClassSets) {
  const ClassSet cases[] = {
      // Only n = 2: equal share means that one n.
      {{-3, 3}, 8, nullptr, {2}},
      {{-5, 5}, 10, nullptr, {2, 3, 4}},
      {{-10, 10}, 10, nullptr, {2, 3, 4, 5}},
      // A sheet whose tasks of one n have two lengths.
      {{-10, 10}, 50, nullptr, {2, 3, 4, 5}},
      {{-10, 10}, 10, "3-6", {3, 4, 5, 6}},
      {{-50, 50}, 10, nullptr, {2, 3, 4, 5}},
      {{0, 10}, 12, nullptr, {2, 3, 4}},
      {{-100, 100}, 10, nullptr, {2, 3, 4, 5}},
  };
  for (const ClassSet &c : cases)
    checkClassSet(c);
}

// The orders before the graded one keep the exercises that version 1.4.0
// put on each sheet, slot for slot, so that every sheet printed since can
// be made again: the numbers below are 1.4.0's keys.
TEST(GradedSheets, LeaveTheOtherOrdersAsTheyWere) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<long long> numbers;
  } cases[] = {
      {{"--von", "-5", "--bis", "5", "--blatt", "3", "--folge", "gemischt"},
       {2569, 1049, 3571, 3798, 2136, 4354, 3969, 2716, 3720, 2719}},
      {{"--von", "-5", "--bis", "5", "--blatt", "3", "--folge", "liste"},
       {3, 493, 983, 1473, 1963, 2453, 2943, 3433, 3923, 4413}},
      {{"--von", "-10", "--bis", "10", "--teile", "3-4", "--blatt", "5", "--folge", "gemischt"},
       {354670, 281411, 224697, 240713, 237569, 274687, 190536, 21860, 182019, 210201}},
      {{"--von", "-50", "--bis", "50", "--blatt", "2", "--folge", "gemischt"},
       {344577457, 560616628, 1763576546, 1948114358, 1850357803, 2580602455, 3154844347,
        1761692269, 463680238, 441240180}},
      {{"--von", "-50", "--bis", "50", "--aufgaben", "7", "--blatt", "1000", "--folge", "liste",
        "--teile", "2,4"},
       {1868, 487805567, 973343108, 1461127641, 1949081214, 2436865707, 2922403013}},
  };
  for (const auto &c : cases) {
    Finished run = runProgram(kSheets, "", c.arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::vector<KeyEntry>> keys = readKeys(run.output);
    ASSERT_EQ(keys.size(), 1u);
    std::vector<long long> numbers;
    for (const KeyEntry &e : keys[0])
      numbers.push_back(e.number);
    EXPECT_EQ(numbers, c.numbers) << c.arguments[1] << ".." << c.arguments[3];
  }
}

// In Moodle, a graded sheet goes into a category of its own that names
// the order, apart from the same sheet in the other orders.
TEST(GradedSheets, NameTheirOrderInMoodle) {
  for (const char *order : {"gestuft", "gemischt", "liste"}) {
    Finished run = runProgram(
        kSheets, "",
        {"--von", "-5", "--bis", "5", "--blatt", "3", "--folge", order, "--format", "moodle"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string category = "Grenzen -5 bis 5/Blatt 3 ";
    const size_t at = run.output.find(category);
    ASSERT_NE(at, std::string::npos) << order;
    const size_t end = run.output.find("</text>", at);
    EXPECT_TRUE(run.output.substr(at, end - at).ends_with(" je Blatt, " + std::string(order) + ")"))
        << run.output.substr(at, end - at);
  }
}

} // namespace
