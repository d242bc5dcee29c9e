// SPDX-License-Identifier: MIT
// How wide a text is printed in the sheets' sans-serif font, estimated
// from above, so that the HTML layout can leave room for it: the teacher's
// texts, the lines that say where a key comes from, the given points.
#pragma once

#include <cstdint>
#include <string_view>

// Takes a text in UTF-8 and whether it is bold; returns its width in
// thousandths of an em: each ASCII character as wide as in DejaVu Sans,
// the widest of the fonts the style names, every other character below
// U+1100 as 1 em (1.2 em bold), and from U+1100 on (wide scripts, emoji)
// 1.5 em; all of it 2 % wider, for the browser's rounding.
int64_t textWidth(std::string_view text, bool bold);

// Takes a width in thousandths of an em and a font size in tenths of a
// point; returns the width in tenths of a millimetre, rounded up.
int32_t widthInMillimetres(int64_t width, int32_t size);

// Takes a text, whether it is bold, its size in tenths of a point and the
// width of its lines in tenths of a millimetre; returns how many lines it
// takes, wrapped at blanks, and a word wider than a line cut at the
// character where the line ends (overflow-wrap: anywhere).
int32_t wrappedLines(std::string_view text, bool bold, int32_t size, int32_t width);
