// SPDX-License-Identifier: MIT
#include "options.h"

#include "graded_order.h"
#include "numbers.h"
#include "practice.h"
#include "sheet_code.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kAskForHelp = " (mehr mit --help)";
constexpr std::string_view kOpen = "„";
constexpr std::string_view kClose = "“";

// The options, as they are written.
constexpr std::string_view kLower = "--von";
constexpr std::string_view kUpper = "--bis";
constexpr std::string_view kPerSheet = "--aufgaben";
constexpr std::string_view kSheets = "--blatt";
constexpr std::string_view kFormat = "--format";
constexpr std::string_view kNoKey = "--ohne-loesungen";
constexpr std::string_view kAll = "--alle";
constexpr std::string_view kOrder = "--folge";
constexpr std::string_view kParts = "--teile";
constexpr std::string_view kGroups = "--gruppen";
constexpr std::string_view kDuplex = "--duplex";
constexpr std::string_view kFile = "--datei";
constexpr std::string_view kFileSize = "--dateigroesse";
constexpr std::string_view kTitle = "--titel";
constexpr std::string_view kHeadLine = "--kopfzeile";
constexpr std::string_view kDate = "--datum";
constexpr std::string_view kNoPoints = "--ohne-punkte";
constexpr std::string_view kCode = "--kennung";
constexpr std::string_view kShortKey = "--kurzloesung";
constexpr std::string_view kPractice = "--ueben";
constexpr std::string_view kDraws = "--ziehung";
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kShortHelp = "-h";
constexpr std::string_view kVersion = "--version";

// The options that take a value, and those that do not.
constexpr std::string_view kValued[] = {kLower,    kUpper, kPerSheet, kSheets, kFormat,
                                        kPractice, kDraws, kOrder,    kParts,  kFile,
                                        kFileSize, kTitle, kHeadLine, kDate,   kCode};
constexpr std::string_view kSwitches[] = {kNoKey, kDuplex, kAll, kGroups, kNoPoints, kShortKey};
// The options that choose the exercises, all of which a Kennung names.
constexpr std::string_view kCodeNames[] = {kLower, kUpper, kPerSheet, kSheets,
                                           kAll,   kOrder, kGroups,   kParts};

constexpr std::string_view kFormats[] = {"text", "html", "moodle"};
// As SheetOrder counts them.
constexpr std::string_view kOrders[] = {kGradedOrder, kMixedOrder, kListOrder};

// The most sheets a run labelled as groups holds: A to Z.
constexpr int64_t kMaxGroups = 26;

// The most bytes of an argument that a complaint repeats; a longer one is
// cut there, at the start of a character, and shown with kCut.
constexpr size_t kMostEchoed = 200;
constexpr std::string_view kCut = "…";

// Takes a text in UTF-8 and a size; returns the text cut to at most that
// many bytes, at the start of a character (a byte that is no 10xxxxxx).
std::string_view cutAtCharacter(std::string_view text, size_t most) {
  if (text.size() <= most)
    return text;
  while (most > 0 && (static_cast<unsigned char>(text[most]) & 0xC0) == 0x80)
    --most;
  return {text.data(), most};
}

// Takes a complaint, pieces of text and the room they may fill; adds them
// to its text, cut at the start of a character where the room ends.
void append(Complaint &complaint, std::initializer_list<std::string_view> pieces,
            size_t room = sizeof Complaint::text) {
  for (std::string_view piece : pieces) {
    piece = cutAtCharacter(piece, room - std::min(room, complaint.size));
    // An empty piece may have no data at all, which memcpy must not be given.
    std::copy(piece.begin(), piece.end(), complaint.text + complaint.size);
    complaint.size += piece.size();
  }
}

// Takes a complaint and the pieces of its text; writes them into it.
void say(Complaint &complaint, std::initializer_list<std::string_view> pieces) {
  complaint.size = 0;
  append(complaint, pieces);
}

// Takes a complaint and the pieces of its text; writes them into it, with
// the hint to ask for help, which always has its room, and returns
// kUsageError.
Command complain(Complaint &complaint, std::initializer_list<std::string_view> pieces) {
  complaint.size = 0;
  append(complaint, pieces, sizeof complaint.text - kAskForHelp.size());
  append(complaint, {kAskForHelp});
  return Command::kUsageError;
}

// Takes an argument; returns as much of it as a complaint repeats.
std::string_view echoed(std::string_view argument) {
  return cutAtCharacter(argument, kMostEchoed);
}

// Takes an argument; returns what shows that it was cut, or nothing.
std::string_view cutMark(std::string_view argument) {
  return argument.size() > kMostEchoed ? kCut : std::string_view();
}

// Numbers written into a complaint: each has a place of its own.
struct Figures {
  char text[4][kMaxIntegerText];
  int used = 0;
};

// Takes the figures and a count; returns it in German ("4.896"), kept in
// the figures.
std::string_view figure(Figures &figures, int64_t count) {
  char *start = figures.text[figures.used++];
  return {start, static_cast<size_t>(putGermanCount(start, count) - start)};
}

// Takes the figures and a whole number; returns it as "%d" writes it, kept
// in the figures.
std::string_view whole(Figures &figures, int64_t value) {
  char *start = figures.text[figures.used++];
  return {start, static_cast<size_t>(putInteger(start, value) - start)};
}

// Takes a count; returns "Aufgabe" or "Aufgaben", as it needs.
std::string_view exercisesWord(int64_t count) {
  return count == 1 ? "Aufgabe" : "Aufgaben";
}

// Takes a text and a place in it; returns the text before that place, or
// all of it for npos. (string_view's own substr may throw, which would
// bring in the C++ runtime's exceptions.)
std::string_view before(std::string_view text, size_t at) {
  return {text.data(), std::min(at, text.size())};
}

// Takes a text and a place in it; returns the text from that place on.
std::string_view from(std::string_view text, size_t at) {
  at = std::min(at, text.size());
  return {text.data() + at, text.size() - at};
}

// Takes a text and the smallest and largest value allowed; reads it as a
// whole number in decimal, with an optional sign and nothing else.
// Returns whether it is one within those limits.
bool readNumber(std::string_view text, int64_t least, int64_t most, int64_t &value) {
  // from_chars takes a minus sign, but no plus sign.
  if (!text.empty() && text.front() == '+') {
    text = from(text, 1);
    if (text.empty() || text.front() < '0' || text.front() > '9')
      return false;
  }
  int64_t read = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (error != std::errc() || end != text.data() + text.size() || read < least || read > most)
    return false;
  value = read;
  return true;
}

// The range of a bound: an upper bound above kMaxUpperBound gives no
// exercise, and a lower bound above it none either; a lower bound below
// kMinLowerBound takes too long, and an upper bound below it is swapped.
constexpr int64_t kLeastBound = kMinLowerBound;
constexpr int64_t kMostBound = kMaxUpperBound;

// Takes a complaint, an option's name, its value and the range allowed;
// says that the value is no whole number within that range, and returns
// kUsageError.
Command refuseNumber(Complaint &complaint, std::string_view name, std::string_view value,
                     int64_t least, int64_t most) {
  Figures figures;
  return complain(complaint, {kOpen, name, kClose, " erwartet eine ganze Zahl von ",
                              whole(figures, least), " bis ", whole(figures, most), ", nicht ",
                              kOpen, echoed(value), cutMark(value), kClose});
}

// Takes a text like 3, 3-5 or 2,4-6; fills the filter with those part
// counts and returns whether the text is one (each from kMinParts to
// kDivisionPointCapacity - 1).
bool readParts(std::string_view text, PartsFilter &filter) {
  filter = {.given = true};
  while (true) {
    size_t comma = text.find(',');
    std::string_view piece = before(text, comma);
    size_t dash = piece.find('-');
    int64_t low = 0, high = 0;
    if (!readNumber(before(piece, dash), kMinParts, kDivisionPointCapacity - 1, low))
      return false;
    high = low;
    if (dash != std::string_view::npos &&
        !readNumber(from(piece, dash + 1), low, kDivisionPointCapacity - 1, high))
      return false;
    for (int64_t parts = low; parts <= high; ++parts)
      filter.allowed[parts] = true;
    if (comma == std::string_view::npos)
      return true;
    text = from(text, comma + 1);
  }
}

// Takes --ueben or --ziehung and its value; sets the start, or the draws
// I or I-J, in choice, and returns whether the value is one (a start from
// 0 to kMaxPracticeStart, draws from 1).
bool readPractice(std::string_view name, std::string_view value, SheetChoice &choice) {
  if (name == kPractice) {
    choice.practice = true;
    return readNumber(value, 0, kMaxPracticeStart, choice.practiceStart);
  }
  size_t dash = value.find('-', 1);
  if (!readNumber(before(value, dash), 1, INT64_MAX, choice.firstDraw))
    return false;
  choice.lastDraw = choice.firstDraw;
  return dash == std::string_view::npos ||
         readNumber(from(value, dash + 1), choice.firstDraw, INT64_MAX, choice.lastDraw);
}

// Takes the options given, how many, and the choice; returns the first
// that does not go with exercises to practise with (only the bounds and
// the part counts do), --ziehung without --ueben, or nothing.
std::string_view notForPractice(const std::string_view *given, int count,
                                const SheetChoice &choice) {
  for (int i = 0; i < count; ++i) {
    std::string_view name = given[i];
    if (!choice.practice && name == kDraws)
      return name;
    if (choice.practice && name != kLower && name != kUpper && name != kParts &&
        name != kPractice && name != kDraws)
      return name;
  }
  return {};
}

// Takes a complaint, an option of the head and what is wrong with its
// text; says so, without the text, which may hold anything, and returns
// kUsageError.
Command refuseHeadText(Complaint &complaint, std::string_view name, HeadTextFault fault) {
  std::string_view why;
  switch (fault) {
  case HeadTextFault::kNone:
  case HeadTextFault::kEmpty:
    why = " braucht einen Text";
    break;
  case HeadTextFault::kInvalidUtf8:
    why = " ist kein gültiges UTF-8";
    break;
  case HeadTextFault::kTooLong:
    why = " hat mehr als 80 Zeichen";
    break;
  case HeadTextFault::kLineBreak:
    why = " darf keinen Zeilenumbruch enthalten";
    break;
  case HeadTextFault::kControl:
    why = " darf kein Steuerzeichen enthalten";
    break;
  case HeadTextFault::kDirection:
    why = " darf keine Zeichen enthalten, die die Schreibrichtung umstellen";
    break;
  }
  return complain(complaint, {kOpen, name, kClose, why});
}

static_assert(kMaxHeadCharacters == 80, "the complaint above names the most characters");

// Takes the choice, the given options, the Kennung and a complaint; puts
// what the Kennung holds into the choice, and returns kWrite, or
// kUsageError with the complaint: a Kennung that is none, or options that
// choose the exercises beside it (but --teile where it asks for them).
Command takeCode(SheetChoice &choice, const std::string_view *given, int givenCount,
                 std::string_view text, Complaint &complaint) {
  SheetCode code;
  switch (readSheetCode(text, code)) {
  case CodeFault::kNone:
    break;
  case CodeFault::kMalformed:
    return complain(complaint, {kOpen, kCode, kClose,
                                " erwartet die Kennung eines Blattes, Ziffern und Buchstaben wie "
                                "auf dem Blatt, nicht ",
                                kOpen, echoed(text), cutMark(text), kClose});
  case CodeFault::kMistyped:
    return complain(complaint, {"die Kennung ", kOpen, echoed(text), cutMark(text), kClose,
                                " ist nicht richtig abgeschrieben: ihr letztes Zeichen prüft die "
                                "anderen und passt nicht zu ihnen"});
  case CodeFault::kUnknown:
    return complain(complaint, {"die Kennung ", kOpen, echoed(text), cutMark(text), kClose,
                                " nennt kein Blatt, das dieses Programm macht"});
  }
  for (std::string_view name : kCodeNames) {
    if (std::find(given, given + givenCount, name) == given + givenCount)
      continue;
    if (name == kParts && code.partsApart)
      continue;
    return complain(complaint, {kOpen, kCode, kClose, " nennt das Blatt schon; ", kOpen, name,
                                kClose, " passt nicht dazu"});
  }
  if (code.partsApart && !choice.parts.given)
    return complain(complaint,
                    {"die Kennung ", kOpen, echoed(text), cutMark(text), kClose, " braucht dazu ",
                     kParts, " mit den Teilzahlen, die ihre Lösungen nennen"});
  if (code.partsApart && partsFingerprint(choice.parts) != code.partsPrint)
    return complain(complaint,
                    {kOpen, kParts, kClose, " passt nicht zur Kennung ", kOpen, echoed(text),
                     cutMark(text), kClose, "; ihre Lösungen nennen die Teilzahlen"});
  choice.bounds = code.bounds;
  choice.all = code.perSheet == 0;
  choice.perSheet = choice.all ? choice.perSheet : code.perSheet;
  choice.firstSheet = choice.lastSheet = code.sheet;
  choice.sheetsGiven = !choice.all;
  choice.order = code.order;
  choice.firstGroup = code.group;
  if (!code.partsApart)
    choice.parts = code.parts;
  return Command::kWrite;
}

} // namespace

Command readCommandLine(int count, const char *const *arguments, SheetChoice &choice,
                        Complaint &complaint) {
  bool perSheetGiven = false;
  // Each option counts once: a second one is refused, not taken over the
  // first, so that a command line means what it says.
  std::string_view given[std::size(kValued) + std::size(kSwitches)];
  int givenCount = 0;
  bool optionsEnded = false;
  bool fileSizeGiven = false;
  std::string_view code;
  bool codeGiven = false;
  for (int i = 0; i < count; ++i) {
    std::string_view argument = arguments[i];
    if (optionsEnded || !argument.starts_with("-"))
      return complain(complaint, {"unerwartetes Argument ", kOpen, echoed(argument),
                                  cutMark(argument), kClose});
    // "--" ends the options, as with getopt; this program takes nothing else.
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == kHelp || argument == kShortHelp)
      return Command::kHelp;
    if (argument == kVersion)
      return Command::kVersion;
    // The others take a value, but for the switches: --von -3, or --von=-3.
    std::string_view name = before(argument, argument.find('='));
    const bool valued =
        std::find(std::begin(kValued), std::end(kValued), name) != std::end(kValued);
    const bool switched =
        std::find(std::begin(kSwitches), std::end(kSwitches), argument) != std::end(kSwitches);
    if (!valued && !switched)
      return complain(complaint,
                      {"unbekannte Option ", kOpen, echoed(argument), cutMark(argument), kClose});
    if (std::find(given, given + givenCount, name) != given + givenCount)
      return complain(complaint, {kOpen, name, kClose, " ist zweimal angegeben"});
    given[givenCount++] = name;
    if (argument == kNoKey) {
      choice.key = false;
      continue;
    }
    if (argument == kDuplex) {
      choice.duplex = true;
      continue;
    }
    if (argument == kAll) {
      choice.all = true;
      continue;
    }
    if (argument == kGroups) {
      choice.firstGroup = 1;
      continue;
    }
    if (argument == kNoPoints) {
      choice.points = false;
      continue;
    }
    if (argument == kShortKey) {
      choice.shortKey = true;
      continue;
    }
    std::string_view value;
    if (name.size() < argument.size()) {
      value = from(argument, name.size() + 1);
    } else if (i + 1 < count) {
      value = arguments[++i];
    } else {
      return complain(complaint, {kOpen, name, kClose, " braucht einen Wert"});
    }
    int64_t number = 0;
    if (name == kTitle || name == kHeadLine || name == kDate) {
      if (HeadTextFault fault = checkHeadText(value); fault != HeadTextFault::kNone)
        return refuseHeadText(complaint, name, fault);
      (name == kTitle      ? choice.texts.title
       : name == kHeadLine ? choice.texts.headLine
                           : choice.texts.date) = value;
    } else if (name == kCode) {
      code = value;
      codeGiven = true;
    } else if (name == kLower || name == kUpper) {
      if (!readNumber(value, kLeastBound, kMostBound, number))
        return refuseNumber(complaint, name, value, kLeastBound, kMostBound);
      (name == kLower ? choice.bounds.lower : choice.bounds.upper) = static_cast<int32_t>(number);
    } else if (name == kPerSheet) {
      if (!readNumber(value, 1, kMaxPerSheet, number))
        return refuseNumber(complaint, name, value, 1, kMaxPerSheet);
      choice.perSheet = static_cast<int32_t>(number);
      perSheetGiven = true;
    } else if (name == kSheets) {
      size_t dash = value.find('-', 1);
      int64_t last = 0;
      if (!readNumber(before(value, dash), 1, INT64_MAX, number) ||
          (dash != std::string_view::npos &&
           !readNumber(from(value, dash + 1), number, INT64_MAX, last)))
        return complain(complaint, {kOpen, name, kClose,
                                    " erwartet eine Blattnummer ab 1 wie 3 oder einen Bereich wie "
                                    "3-5, nicht ",
                                    kOpen, echoed(value), cutMark(value), kClose});
      choice.firstSheet = number;
      choice.lastSheet = dash == std::string_view::npos ? number : last;
      choice.sheetsGiven = true;
    } else if (name == kOrder) {
      auto known = std::find(std::begin(kOrders), std::end(kOrders), value);
      if (known == std::end(kOrders))
        return complain(complaint, {kOpen, name, kClose, " erwartet ", kGradedOrder, ", ",
                                    kMixedOrder, " oder ", kListOrder, ", nicht ", kOpen,
                                    echoed(value), cutMark(value), kClose});
      choice.order = static_cast<SheetOrder>(known - std::begin(kOrders));
    } else if (name == kParts) {
      if (!readParts(value, choice.parts))
        return complain(complaint, {kOpen, name, kClose,
                                    " erwartet Teilzahlen von 2 bis 100 wie 3, 3-5 oder 2,4, "
                                    "nicht ",
                                    kOpen, echoed(value), cutMark(value), kClose});
    } else if (name == kFile) {
      if (!readNumber(value, 1, INT64_MAX, choice.file))
        return complain(complaint, {kOpen, name, kClose, " erwartet eine Dateinummer ab 1, nicht ",
                                    kOpen, echoed(value), cutMark(value), kClose});
    } else if (name == kPractice || name == kDraws) {
      if (!readPractice(name, value, choice))
        return complain(complaint,
                        {kOpen, name, kClose,
                         name == kPractice
                             ? " erwartet eine ganze Zahl ab 0 als Start der Folge, nicht "
                             : " erwartet eine Nummer ab 1 wie 3 oder einen Bereich wie "
                               "1-10, nicht ",
                         kOpen, echoed(value), cutMark(value), kClose});
    } else if (name == kFileSize) {
      if (!readNumber(value, 1, kMaxMoodleFileMegabytes, number))
        return refuseNumber(complaint, name, value, 1, kMaxMoodleFileMegabytes);
      choice.fileMegabytes = static_cast<int32_t>(number);
      fileSizeGiven = true;
    } else {
      auto known = std::find(std::begin(kFormats), std::end(kFormats), value);
      if (known == std::end(kFormats))
        return complain(complaint, {kOpen, name, kClose, " erwartet text, html oder moodle, nicht ",
                                    kOpen, echoed(value), cutMark(value), kClose});
      choice.format = static_cast<SheetFormat>(known - std::begin(kFormats));
    }
  }
  std::string_view unfit = notForPractice(given, givenCount, choice);
  if (unfit == kDraws)
    return complain(complaint, {kOpen, kDraws, kClose, " gilt nur mit ", kPractice});
  if (!unfit.empty())
    return complain(complaint,
                    {kOpen, kPractice, kClose, " schreibt Aufgaben zum Selbstrechnen, kein Blatt; ",
                     kOpen, unfit, kClose, " passt nicht dazu"});
  if (codeGiven) {
    if (Command taken = takeCode(choice, given, givenCount, code, complaint);
        taken != Command::kWrite)
      return taken;
  }
  // What only goes with the sheets: not with the whole list.
  for (std::string_view name : {kSheets, kPerSheet, kGroups, kShortKey, kNoPoints}) {
    bool asked = name == kSheets     ? choice.sheetsGiven
                 : name == kPerSheet ? perSheetGiven
                 : name == kGroups   ? choice.firstGroup > 0
                 : name == kShortKey ? choice.shortKey
                                     : !choice.points;
    if (choice.all && asked)
      return complain(complaint, {kOpen, kAll, kClose, " nimmt jede Aufgabe der Liste; ", kOpen,
                                  name, kClose, " passt nicht dazu"});
  }
  if (!codeGiven && choice.firstGroup > 0 &&
      (choice.lastSheet == choice.firstSheet || choice.lastSheet - choice.firstSheet >= kMaxGroups))
    return complain(complaint, {kOpen, kGroups, kClose,
                                " braucht zwei bis 26 Blätter, etwa --blatt 1-2 für die Gruppen A "
                                "und B"});
  if (choice.bounds.lower > choice.bounds.upper) {
    Figures figures;
    return complain(complaint, {"die Grenzen sind vertauscht: die untere Grenze ",
                                whole(figures, choice.bounds.lower), " liegt über der oberen ",
                                whole(figures, choice.bounds.upper)});
  }
  if (choice.format != SheetFormat::kMoodle && (choice.file > 0 || fileSizeGiven))
    return complain(complaint, {kOpen, choice.file > 0 ? kFile : kFileSize, kClose,
                                " gilt nur für --format moodle"});
  if (choice.format != SheetFormat::kHtml && choice.duplex)
    return complain(complaint, {kOpen, kDuplex, kClose, " gilt nur für --format html"});
  if (choice.shortKey && !choice.key)
    return complain(complaint, {kOpen, kShortKey, kClose, " und ", kOpen, kNoKey, kClose,
                                " passen nicht zusammen"});
  // Moodle takes the title alone: the rest is for paper.
  for (std::string_view name : {kHeadLine, kDate, kNoPoints, kShortKey}) {
    if (choice.format == SheetFormat::kMoodle &&
        std::find(given, given + givenCount, name) != given + givenCount)
      return complain(complaint, {kOpen, name, kClose, " gilt nicht für --format moodle"});
  }
  return Command::kWrite;
}

int refuseSelection(const SheetChoice &choice, const Listing &listing, int64_t kept,
                    const SheetStratum *strata, int count, Complaint &complaint) {
  const int64_t total = kept;
  Figures figures;
  if (listing.whole == 0) {
    say(complaint, {"zwischen ", whole(figures, choice.bounds.lower), " und ",
                    whole(figures, choice.bounds.upper),
                    " gibt es keine Aufgabe; weitere Grenzen geben welche, etwa --von -5 --bis 5"});
    return 1;
  }
  if (total == 0) {
    PartsFilter existing{.given = true};
    for (int i = 0; i < count; ++i)
      existing.allowed[strata[i].parts] = true;
    char asked[kMaxPartsText], there[kMaxPartsText];
    say(complaint,
        {"zwischen ",
         whole(figures, choice.bounds.lower),
         " und ",
         whole(figures, choice.bounds.upper),
         " gibt es keine Aufgabe mit ",
         {asked,
          static_cast<size_t>(
              putPartCounts(asked, keptParts(choice.order, choice.parts, strata, count), false) -
              asked)},
         "; es gibt ",
         {there, static_cast<size_t>(putPartCounts(there, existing, false) - there)}});
    return 1;
  }
  if (!choice.all && choice.order == SheetOrder::kGraded && choice.lastSheet > listing.sheets) {
    // What bounds the graded order's sheets: the exercises of one n.
    constexpr std::string_view kGraded = "in der gestuften Folge";
    constexpr std::string_view kOfParts = "die Aufgaben mit n = ";
    const GradedLimit limit = gradedLimit();
    std::string_view parts = whole(figures, limit.parts);
    if (listing.sheets == 0) {
      say(complaint, {kGraded, " füllen ", kOfParts, parts, " bei diesen Grenzen kein Blatt zu ",
                      figure(figures, choice.perSheet), " Aufgaben; es geht mit höchstens ",
                      figure(figures, limit.mostPerSheet), " je Blatt."});
      return 1;
    }
    say(complaint, {"Blatt ", figure(figures, std::max(choice.firstSheet, listing.sheets + 1)),
                    " gibt es nicht: ", kGraded, " gibt es bei diesen Grenzen ",
                    figure(figures, listing.sheets), listing.sheets == 1 ? " Blatt" : " Blätter",
                    " zu je ", figure(figures, choice.perSheet), " Aufgaben; mehr lassen ",
                    kOfParts, parts, " nicht zu."});
    return 1;
  }
  if (!choice.all && choice.lastSheet > listing.sheets) {
    std::string_view missing = figure(figures, std::max(choice.firstSheet, listing.sheets + 1));
    // The first sheet is one of the largest, the last one of the smallest.
    int64_t largest = sheetSize(listing, 1);
    int64_t smallest = sheetSize(listing, listing.sheets);
    if (listing.sheets == 1) {
      say(complaint,
          {"Blatt ", missing, " gibt es nicht: bei diesen Grenzen gibt es nur 1 Blatt mit ",
           figure(figures, total), " ", exercisesWord(total), "."});
    } else if (largest == smallest) {
      say(complaint, {"Blatt ", missing, " gibt es nicht: bei diesen Grenzen gibt es ",
                      figure(figures, listing.sheets), " Blätter zu je ", figure(figures, largest),
                      " ", exercisesWord(largest), "."});
    } else {
      say(complaint, {"Blatt ", missing, " gibt es nicht: bei diesen Grenzen gibt es ",
                      figure(figures, listing.sheets), " Blätter zu ", figure(figures, smallest),
                      " oder ", figure(figures, largest), " Aufgaben."});
    }
    return 1;
  }
  if (choice.format != SheetFormat::kMoodle)
    return 0;
  int64_t questions = choice.all ? total : 0;
  for (int64_t sheet = choice.firstSheet; !choice.all && sheet <= choice.lastSheet; ++sheet)
    questions += sheetSize(listing, sheet);
  if (questions <= kMaxMoodleQuestions)
    return 0;
  say(complaint,
      {"Moodle-XML mit ", figure(figures, questions),
       " Fragen ist zu groß für einen Import; höchstens ", figure(figures, kMaxMoodleQuestions),
       " auf einmal. Bitte engere Grenzen wählen (--von, --bis) oder ein Blatt nach "
       "dem anderen ausgeben (--blatt)."});
  return 1;
}

int refuseFile(const SheetChoice &choice, int64_t files, Complaint &complaint) {
  if (choice.file <= files && (choice.file > 0 || files == 1))
    return 0;
  Figures figures;
  std::string_view count = figure(figures, files);
  std::string_view size = whole(figures, choice.fileMegabytes);
  if (choice.file == 0) {
    say(complaint, {"diese Moodle-Ausgabe braucht ", count, " Dateien zu höchstens ", size,
                    " MB, damit Moodle sie importiert; bitte eine nach der anderen ausgeben: ",
                    kFile, " 1 bis ", kFile, " ", count, "."});
    return 1;
  }
  std::string_view missing = figure(figures, choice.file);
  if (files == 1) {
    say(complaint, {"Datei ", missing,
                    " gibt es nicht: diese Moodle-Ausgabe passt in 1 Datei zu "
                    "höchstens ",
                    size, " MB."});
    return 1;
  }
  say(complaint, {"Datei ", missing, " gibt es nicht: diese Moodle-Ausgabe hat ", count,
                  " Dateien zu höchstens ", size, " MB (", kFile, " 1 bis ", count, ")."});
  return 1;
}
