// SPDX-License-Identifier: MIT
#include "text_width.h"

namespace {

// The advance widths of the printable ASCII characters, from " " to "~",
// in DejaVu Sans and DejaVu Sans Bold, in thousandths of an em.
constexpr int16_t kRegular[] = {
    318, 401, 460, 838, 636, 950, 780, 275, 390,  390, 500, 838, //
    318, 361, 318, 337, 636, 636, 636, 636, 636,  636, 636, 636, //
    636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, //
    770, 632, 575, 775, 752, 295, 295, 656, 557,  863, 748, 787, //
    603, 787, 695, 635, 611, 732, 684, 989, 685,  611, 685, 390, //
    337, 390, 838, 500, 500, 613, 635, 550, 635,  615, 352, 635, //
    634, 278, 278, 579, 278, 974, 634, 612, 635,  635, 411, 521, //
    392, 634, 592, 818, 592, 592, 525, 636, 337,  636, 838,      //
};
constexpr int16_t kBold[] = {
    348, 456, 521, 838, 696, 1002, 872, 306,  457,  457, 523, 838, //
    380, 415, 380, 365, 696, 696,  696, 696,  696,  696, 696, 696, //
    696, 696, 400, 400, 838, 838,  838, 580,  1000, 774, 762, 734, //
    830, 683, 683, 821, 837, 372,  372, 775,  637,  995, 837, 850, //
    733, 850, 770, 720, 682, 812,  774, 1103, 771,  724, 725, 457, //
    365, 457, 838, 500, 500, 675,  716, 593,  716,  678, 435, 716, //
    712, 343, 343, 665, 343, 1042, 712, 687,  716,  716, 493, 595, //
    478, 712, 652, 924, 645, 652,  582, 712,  365,  712, 838,      //
};
static_assert(sizeof kRegular == sizeof kBold && sizeof kRegular / sizeof kRegular[0] == 95);

constexpr int64_t kOther = 1000, kOtherBold = 1200, kWide = 1500;
constexpr int64_t kRounding = 102; // per cent

// Takes a text and where a character begins; returns its width in
// thousandths of an em (without the 2 %), and in size its bytes.
int64_t characterWidth(std::string_view text, size_t at, bool bold, size_t &size) {
  auto lead = static_cast<unsigned char>(text[at]);
  size = 1;
  while (at + size < text.size() && (static_cast<unsigned char>(text[at + size]) & 0xC0) == 0x80)
    ++size;
  if (lead >= 0x20 && lead < 0x7F)
    return (bold ? kBold : kRegular)[lead - 0x20];
  // From U+1100 on, a character takes three bytes or more, and its lead
  // byte is above 0xE1 or is 0xE1 and the next one at least 0x84.
  bool wide = lead > 0xE1 || (lead == 0xE1 && at + 1 < text.size() &&
                              static_cast<unsigned char>(text[at + 1]) >= 0x84);
  return wide ? kWide : bold ? kOtherBold : kOther;
}

} // namespace

int64_t textWidth(std::string_view text, bool bold) {
  int64_t width = 0;
  size_t size = 0;
  for (size_t at = 0; at < text.size(); at += size)
    width += characterWidth(text, at, bold, size);
  return (width * kRounding + 99) / 100;
}

int32_t widthInMillimetres(int64_t width, int32_t size) {
  // 1 pt is 0.3528 mm: thousandths of an em times tenths of a point,
  // 10^4 of them an em at 1 pt.
  return static_cast<int32_t>((width * size * 3528 + 9999999) / 10000000);
}

int32_t wrappedLines(std::string_view text, bool bold, int32_t size, int32_t width) {
  const int32_t blank = widthInMillimetres(textWidth(" ", bold), size);
  int32_t lines = 1, used = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view word{text.data() + at, end - at};
    at = end + 1;
    if (word.empty())
      continue;
    const int32_t wide = widthInMillimetres(textWidth(word, bold), size);
    if (used > 0 && used + blank + wide <= width) {
      used += blank + wide;
      continue;
    }
    if (used > 0) {
      ++lines;
      used = 0;
    }
    if (wide <= width) {
      used = wide;
      continue;
    }
    // A word wider than a line, cut at its characters.
    size_t characterSize = 0;
    for (size_t i = 0; i < word.size(); i += characterSize) {
      int32_t one = widthInMillimetres(
          (characterWidth(word, i, bold, characterSize) * kRounding + 99) / 100, size);
      if (used > 0 && used + one > width) {
        ++lines;
        used = 0;
      }
      used += one;
    }
  }
  return lines;
}
