// SPDX-License-Identifier: MIT
#include "page_plan.h"

#include <algorithm>

namespace {

// The heights of the boxes, as the plan stands.
int32_t heights[kMaxPerSheet];

// Takes the first box of a page, how many boxes there are, the room of a
// column and the columns; returns the box after the last that fits on
// that page, filling the columns in turn.
int32_t fitFrom(int32_t first, int32_t count, int32_t room, int32_t columns) {
  int32_t used = 0, column = 0;
  for (int32_t i = first; i < count; ++i) {
    if (used == 0 || used + heights[i] <= room) {
      used += heights[i];
      continue;
    }
    if (++column == columns)
      return i;
    used = heights[i];
  }
  return count;
}

// Takes how many boxes there are and the shape; fills each page as far as
// it goes. Returns the pages, and in last how many boxes the last holds.
int32_t fillPages(int32_t count, const PageShape &shape, int32_t &last) {
  int32_t pages = 0;
  for (int32_t first = 0; first < count;) {
    int32_t next = fitFrom(first, count, pages == 0 ? shape.firstRoom : shape.room, shape.columns);
    last = next - first;
    first = next;
    ++pages;
  }
  return pages;
}

// Takes the n of the tasks, how many, the most lines a box may have and
// the lines taken from each; sets the heights and the plan's lines.
void setLines(const int32_t *parts, int32_t count, int32_t most, int32_t shrink, PagePlan &plan) {
  for (int32_t i = 0; i < count; ++i) {
    int32_t full = std::min(parts[i] + 1, most);
    int32_t least = std::min(full, (parts[i] + 2) / 2);
    plan.lines[i] = std::max(least, full - shrink);
    heights[i] = taskBoxHeight(plan.lines[i]);
  }
}

// For the even spread: for each first box and page, the box after the last
// that fits (the first page, then the others); and for each page and
// number of boxes, the most that the fewest on a page can be (-1: none).
int32_t ends[2][kMaxPerSheet + 1];
int16_t best[kMaxPerSheet + 1][kMaxPerSheet + 1];

// Takes how many boxes there are, the pages and the shape; puts the
// breaks between the pages into the plan, by step 3 of the rule.
void spreadEvenly(int32_t count, int32_t pages, const PageShape &shape, PagePlan &plan) {
  for (int32_t first = 0; first < count; ++first) {
    ends[0][first] = fitFrom(first, count, shape.firstRoom, shape.columns);
    ends[1][first] = fitFrom(first, count, shape.room, shape.columns);
  }
  for (int32_t i = 0; i <= count; ++i)
    best[1][i] = static_cast<int16_t>(i >= 1 && i <= ends[0][0] ? i : -1);
  for (int32_t page = 2; page <= pages; ++page) {
    for (int32_t i = 0; i <= count; ++i) {
      best[page][i] = -1;
      for (int32_t j = page - 1; j < i; ++j) {
        if (best[page - 1][j] >= 0 && ends[1][j] >= i)
          best[page][i] = std::max<int16_t>(
              best[page][i], std::min<int16_t>(best[page - 1][j], static_cast<int16_t>(i - j)));
      }
    }
  }
  const int32_t fewest = best[pages][count];
  plan.starts[0] = 0;
  for (int32_t page = pages, i = count; page >= 2; --page) {
    int32_t j = i - 1;
    while (!(best[page - 1][j] >= fewest && ends[1][j] >= i && i - j >= fewest))
      --j;
    plan.starts[page - 1] = j;
    i = j;
  }
  plan.pages = pages;
}

} // namespace

int32_t taskBoxHeight(int32_t lines) {
  return kTaskBoxHeight + lines * kWorkLineHeight;
}

void planPages(const int32_t *parts, int32_t count, const PageShape &shape, PagePlan &plan) {
  const int32_t most = std::max(1, (shape.firstRoom - kTaskBoxHeight) / kWorkLineHeight);
  setLines(parts, count, most, 0, plan);
  int32_t last = 0;
  const int32_t pages = fillPages(count, shape, last);
  int32_t planned = pages;
  if (pages > 1 && last == 1) {
    for (int32_t shrink = 1; shrink < most && planned == pages; ++shrink) {
      setLines(parts, count, most, shrink, plan);
      planned = fillPages(count, shape, last);
    }
    if (planned == pages)
      setLines(parts, count, most, 0, plan);
  }
  spreadEvenly(count, planned, shape, plan);
}
