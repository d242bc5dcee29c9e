// SPDX-License-Identifier: MIT
// The teacher's own texts on a sheet: its title, a second line for the
// course, the school or the teacher's name, and the date. Each is data,
// taken only as plain text: valid UTF-8 of at most kMaxHeadCharacters
// characters, with no control character, no line break and no character
// that changes the direction of writing. Each form escapes it as it needs.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::string_view kDefaultTitle = "Teilpunkte einer Strecke im Raum";

// The most characters (code points) a text of the head holds.
constexpr size_t kMaxHeadCharacters = 80;

// The texts of a sheet's head, each empty where not given but the title.
struct HeadTexts {
  std::string_view title = kDefaultTitle; // --titel
  std::string_view headLine;              // --kopfzeile
  std::string_view date;                  // --datum
};

// What is wrong with a text for the head, if anything.
enum class HeadTextFault {
  kNone,
  kEmpty,
  kInvalidUtf8,
  kTooLong,
  kLineBreak, // LF, CR, NEL, U+2028, U+2029
  kControl,   // any other of C0, DEL and C1
  kDirection, // U+202A to U+202E, U+2066 to U+2069: embeddings, overrides, isolates
};

// Takes a text; returns what is wrong with it for the head, or kNone.
HeadTextFault checkHeadText(std::string_view text);

// Takes a text that checkHeadText accepts; returns how many characters
// (code points) it has.
size_t headCharacters(std::string_view text);
