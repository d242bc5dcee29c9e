// SPDX-License-Identifier: MIT
#include "help.h"

#include "options.h"

// Holds the complete --help and --version texts as constants, so nothing is put together at run
// time. The help spells its limits and defaults out as digits, which cannot follow the constants
// of the options; this check stops the build if the lowest lower bound moves away from the -1000
// written below. The other numbers in the text have no such check here and must be changed by
// hand.
static_assert(kMinLowerBound == -1000, "the help below names the lowest lower bound");

// The rule for sheets, with N = 25 and K = 10: T = 3, so sheet 1 holds 1, 4, ... 25 (nine tasks)
// and sheets 2 and 3 eight each; K is thus an upper limit.
const std::string_view kSheetHelp =
    "Aufruf: aufgaben-blatt [OPTION]...\n"
    "Schreibt ein Arbeitsblatt mit Aufgaben zur Teilung einer Strecke im Raum,\n"
    "dazu die Lösungen, auf die Standardausgabe.\n"
    "\n"
    "Die Aufgaben kommen aus der vollständigen, nummerierten Liste aller\n"
    "Aufgaben zwischen den Grenzen, in der Reihenfolge des Aufgaben-Generators.\n"
    "Bei N Aufgaben und K je Blatt gibt es T Blätter (N/K, aufgerundet), und\n"
    "Blatt S enthält die Aufgaben Nr. S, S+T, S+2T, ... bis N. So kommt jede\n"
    "Aufgabe auf genau ein Blatt, und benachbarte Blätter sind zwei Fassungen\n"
    "derselben Arbeit.\n"
    "\n"
    "  --von L            untere Grenze, mindestens -1000 (sonst -5)\n"
    "  --bis U            obere Grenze, höchstens 100 (sonst 5)\n"
    "  --aufgaben K       Aufgaben je Blatt, 1 bis 100 (sonst 10)\n"
    "  --blatt S          das Blatt S (sonst 1)\n"
    "  --blatt S-E        die Blätter S bis E, jedes für sich, danach ihre Lösungen\n"
    "  --alle             alle Aufgaben der Liste statt eines Blattes\n"
    "  --format F         text (sonst), html oder moodle (Moodle-XML)\n"
    "  --ohne-loesungen   ohne Lösungen\n"
    "  --duplex           für beidseitigen Druck (html): jedes Blatt und jede\n"
    "                     Lösung beginnt auf einer ungeraden Seite\n"
    "  -h, --help         diese Hilfe\n"
    "  --version          die Version\n"
    "\n"
    "Beispiele:\n"
    "  aufgaben-blatt --format html > blatt.html\n"
    "  aufgaben-blatt --von -3 --bis 3 --aufgaben 8 --blatt 1-2 > blaetter.txt\n"
    "  aufgaben-blatt --von -3 --bis 3 --alle --format moodle > aufgaben.xml\n"
    "\n"
    "Der Text ist UTF-8 (Umlaute, „·“, „−“); jedes Blatt und jede Lösung\n"
    "beginnt mit einem Seitenvorschub, keine Zeile ist länger als 72 Zeichen.\n"
    "Drucken etwa mit: lp blaetter.txt. Das HTML-Blatt im Browser öffnen und\n"
    "drucken: A4, jede Seite beschriftet, ohne Kopf- und Fußzeilen des Browsers.\n"
    "\n"
    "Exit-Status: 0, wenn alles geschrieben ist; 1 bei einem Fehler (keine\n"
    "Aufgabe, kein solches Blatt, ein Schreibfehler); 2 bei falschem Aufruf.\n";

// AUFGABEN_VERSION must expand to a string literal, since adjacent literals are joined at compile
// time. Keep the space before it, or it would be read as a literal's suffix.
const std::string_view kSheetVersion = "aufgaben-blatt (Aufgaben-Generator) " AUFGABEN_VERSION "\n";
