// SPDX-License-Identifier: MIT
#include "status_line.h"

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

// Takes nothing; returns the processor time used so far, in milliseconds:
// the passes keep a processor busy, so it goes on as the clock does.
long long nowMs() {
  return static_cast<long long>(std::clock()) * 1000 / CLOCKS_PER_SEC;
}

// The progress's report: takes how far and the status line; shows the
// percentage when it has changed and the last one is old enough.
void showStatus(int64_t done, int64_t whole, void *context) {
  StatusLine &line = *static_cast<StatusLine *>(context);
  int percent = whole > 0 ? static_cast<int>(done * 100 / whole) : 0;
  if (percent == line.shownPercent)
    return;
  long long now = nowMs();
  if (line.written && now - line.shownAtMs < kStatusEveryMs)
    return;
  char text[160];
  char *p = put(text, kReturn);
  p = put(p, {line.label.data(), std::min<size_t>(line.label.size(), 100)});
  p = put(p, kPercentStart);
  p = putInteger(p, percent);
  p = put(p, kPercentEnd);
  writeError({text, static_cast<size_t>(p - text)});
  line.shownPercent = percent;
  line.shownAtMs = now;
  line.written = true;
}

} // namespace

Progress statusProgress(StatusLine &line, std::string_view label) {
  line.label = label;
  line.shownPercent = -1;
  return {.report = showStatus, .context = &line};
}

void clearStatus(StatusLine &line) {
  if (!line.written)
    return;
  char blank[160];
  size_t width = line.label.size() + 16;
  char *p = put(blank, kReturn);
  for (size_t i = 0; i < width && i < sizeof blank - 2; ++i)
    *p++ = ' ';
  p = put(p, kReturn);
  writeError({blank, static_cast<size_t>(p - blank)});
  line.written = false;
}
