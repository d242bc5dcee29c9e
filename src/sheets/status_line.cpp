// SPDX-License-Identifier: MIT
#include "status_line.h"

#include "failure.h"
#include "numbers.h"
#include "platform.h"

#include <algorithm>
#include <ctime>

namespace {

// A new percentage shows at most this often: often enough to see it move,
// seldom enough that a fast pass spends nothing on it.
constexpr long long kStatusEveryMs = 100;

// " … 37 %"
constexpr std::string_view kPercentStart = " … ";
constexpr std::string_view kPercentEnd = " %";
constexpr std::string_view kReturn = "\r";

// The longest label shown, in bytes.
constexpr size_t kMostLabel = 100;

// Takes nothing; returns the processor time used so far, in milliseconds:
// the passes keep a processor busy, so it goes on as the clock does.
long long nowMs() {
  return static_cast<long long>(std::clock()) * 1000 / CLOCKS_PER_SEC;
}

// Takes a text in UTF-8; returns how many characters it holds.
size_t charactersIn(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}

// The progress's report: takes how far the pass under way is and the
// status line; shows the percentage of the whole job when it has grown
// and the last one is old enough.
void showStatus(int64_t done, int64_t whole, void *context) {
  StatusLine &line = *static_cast<StatusLine *>(context);
  if (done <= line.lastDone && line.pass + 1 < line.stageEnd)
    ++line.pass;
  line.lastDone = done;
  // A stage of no pass of its own adds nothing as it goes.
  int64_t ofPass =
      whole > 0 && line.pass < line.stageEnd ? std::min<int64_t>(done * 100 / whole, 100) : 0;
  int percent = static_cast<int>(
      std::min<int64_t>((line.pass * 100 + ofPass) / std::max<int64_t>(line.passes, 1), 100));
  // A new stage shows at once; a new percentage when the last is old enough.
  bool newStage = line.label.data() != line.shownLabel.data();
  if (!newStage && percent <= line.shownPercent)
    return;
  long long now = nowMs();
  if (!newStage && line.width > 0 && now - line.shownAtMs < kStatusEveryMs)
    return;
  percent = std::max(percent, line.shownPercent);
  char text[2 * kMostLabel + 64];
  char *p = put(text, kReturn);
  p = put(p, {line.label.data(), std::min(line.label.size(), kMostLabel)});
  p = put(p, kPercentStart);
  p = putInteger(p, percent);
  p = put(p, kPercentEnd);
  size_t width = charactersIn({text + 1, static_cast<size_t>(p - text - 1)});
  // What a longer line showed before is blanked out.
  for (size_t shown = width; shown < line.width; ++shown)
    *p++ = ' ';
  writeError({text, static_cast<size_t>(p - text)});
  line.shownLabel = line.label;
  line.shownPercent = percent;
  line.shownAtMs = now;
  line.width = std::max(width, line.width);
  noteOpenLine(line.width);
}

} // namespace

void startStatus(StatusLine &line, int64_t passes) {
  line = {.passes = passes,
          .pass = 0,
          .stageEnd = 0,
          .lastDone = -1,
          .label = {},
          .shownLabel = {},
          .shownPercent = -1,
          .shownAtMs = 0,
          .width = 0};
}

Progress statusProgress(StatusLine &line, std::string_view label, int64_t passes) {
  line.label = label;
  line.pass = line.stageEnd;
  line.stageEnd += passes;
  line.lastDone = -1;
  return {.report = showStatus, .context = &line};
}

void clearStatus(StatusLine &line) {
  if (line.width == 0)
    return;
  blankOpenLine();
  line.width = 0;
}
