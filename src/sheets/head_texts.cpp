// SPDX-License-Identifier: MIT
#include "head_texts.h"

#include <cstdint>

namespace {

// Takes a text and where a character begins in it; reads it as UTF-8
// (no overlong form, no surrogate, nothing past U+10FFFF) into code and
// returns its size in bytes, or 0 when it is none.
size_t readCharacter(std::string_view text, size_t at, char32_t &code) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  size_t size = 0;
  uint8_t least = 0x80, most = 0xBF; // the second byte's range
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    code = lead & 0x0F;
    least = lead == 0xE0 ? 0xA0 : 0x80;
    most = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    code = lead & 0x07;
    least = lead == 0xF0 ? 0x90 : 0x80;
    most = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (at + size > text.size() || byte(at + 1) < least || byte(at + 1) > most)
    return 0;
  for (size_t i = 1; i < size; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80)
      return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  return size;
}

// Takes a character; returns what is wrong with it in the head, or kNone.
HeadTextFault faultOf(char32_t code) {
  if (code == '\n' || code == '\r' || code == 0x85 || code == 0x2028 || code == 0x2029)
    return HeadTextFault::kLineBreak;
  if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
    return HeadTextFault::kControl;
  if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))
    return HeadTextFault::kDirection;
  return HeadTextFault::kNone;
}

} // namespace

HeadTextFault checkHeadText(std::string_view text) {
  if (text.empty())
    return HeadTextFault::kEmpty;
  size_t characters = 0;
  HeadTextFault found = HeadTextFault::kNone;
  for (size_t at = 0; at < text.size();) {
    char32_t code = 0;
    size_t size = readCharacter(text, at, code);
    if (size == 0)
      return HeadTextFault::kInvalidUtf8;
    if (found == HeadTextFault::kNone)
      found = faultOf(code);
    ++characters;
    at += size;
  }
  if (found != HeadTextFault::kNone)
    return found;
  return characters > kMaxHeadCharacters ? HeadTextFault::kTooLong : HeadTextFault::kNone;
}

size_t headCharacters(std::string_view text) {
  size_t characters = 0;
  for (char c : text)
    characters += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return characters;
}
