// SPDX-License-Identifier: MIT
#include "dialog.h"

#include "points.h"
#include "report.h"

namespace {

constexpr std::string_view kIntroduction[] = {
    "Dies ist ein A U F G A B E N - G E N E R A T O R (Aufgaben-Erstellungsprogramm)\n",
    "fuer Aufgaben der folgenden Form:\n\n",
    "Die 2 Punkte A(? | ? | ?) und B(? | ? | ?) teilen \n",
    "die durch sie gegebene Strecke in ? gleiche Teilstrecken (Teilpunkte)\n",
    "Wie lauten diese Teilpunkte P0, P1, ...\n",
    "und welchen Abstand haben diese Teilpunkte voneinander?\n",
    "Alle gegebenen und gesuchten Werte sind \"schoene\", ganze Zahlen\n",
};
// "d.h. liegen zwischen den Grenzen %d und %d\n"
constexpr std::string_view kBoundsStart = "d.h. liegen zwischen den Grenzen ";
constexpr std::string_view kBoundsMiddle = " und ";
constexpr std::string_view kLineEnd = "\n";
constexpr std::string_view kLimitNote = "Obere Grenze darf nicht groesser als 100 sein !!\n";
constexpr std::string_view kQuestion = "Wollen Sie die Grenzen aendern (j/n)?\n";
constexpr std::string_view kAskLower = "untere Grenze eingeben\n";
constexpr std::string_view kAskUpper = "obere Grenze eingeben\n";
constexpr std::string_view kAbort = "Obere Grenze groesser als 100: Programmabbruch\n";
constexpr std::string_view kPleaseWait = "Bitte warten ........\n";
constexpr std::string_view kNextExercise = "Weitere Aufgabe mit Loesung: Bitte Taste druecken\n\n";
// "Es gibt %d Aufgaben zum Ueben\n"
constexpr std::string_view kCountStart = "Es gibt ";
constexpr std::string_view kCountEnd = " Aufgaben zum Ueben\n";
constexpr std::string_view kFarewell = "\n\nBitte Programm beenden mit ENTER\n";

constexpr int kYes = 'j';

// Takes the console; reads one character, whatever it is, and forgets it.
void waitForKey(Console &console) {
  readChar(console);
}

// What the pauses between exercises need: where to write and what to count.
struct Session {
  Console *console;
  int64_t count;
};

// The search's handler: takes an accepted exercise and the session; writes
// the exercise and the prompt, counts it and waits for a key.
void showExercise(const Exercise &exercise, void *context) {
  Session &session = *static_cast<Session *>(context);
  printExercise(exercise, session.console->out);
  writeText(session.console->out, kNextExercise);
  ++session.count;
  waitForKey(*session.console);
}

} // namespace

bool askBounds(Console &console, SearchBounds &bounds) {
  Output &out = console.out;
  for (std::string_view line : kIntroduction)
    writeText(out, line);
  writeText(out, kBoundsStart);
  writeInteger(out, bounds.lower);
  writeText(out, kBoundsMiddle);
  writeInteger(out, bounds.upper);
  writeText(out, kLineEnd);
  writeText(out, kLimitNote);
  writeText(out, kQuestion);
  if (readChar(console) == kYes) {
    writeText(out, kAskLower);
    readWholeNumber(console, bounds.lower);
    writeText(out, kAskUpper);
    readWholeNumber(console, bounds.upper);
  }
  if (bounds.upper > kMaxUpperBound) {
    writeText(out, kAbort);
    return false;
  }
  return true;
}

void showExercises(Console &console, const SearchBounds &bounds) {
  Output &out = console.out;
  writeText(out, kPleaseWait);
  Session session{.console = &console, .count = 0};
  searchExercises(bounds, showExercise, &session);
  writeText(out, kCountStart);
  writeInteger(out, session.count);
  writeText(out, kCountEnd);
  writeText(out, kFarewell);
  waitForKey(console);
}
