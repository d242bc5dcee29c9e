// SPDX-License-Identifier: MIT
// How a sheet's tasks spread over its pages (page_plan.h), against the
// rule worked out here by trying every way: each page's boxes fit its
// columns, a lone task on the last page is saved a page by fewer lines
// where that can be, and the tasks spread as evenly as they go.
#include "page_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Takes the heights of boxes from first to end, the room of a column and
// the columns; returns whether they fit on one page, column by column.
bool fits(const std::vector<int> &heights, size_t first, size_t end, int room, int columns) {
  int used = 0, column = 0;
  for (size_t i = first; i < end; ++i) {
    if (used == 0 || used + heights[i] <= room) {
      used += heights[i];
      continue;
    }
    if (++column == columns)
      return false;
    used = heights[i];
  }
  return true;
}

// Takes the heights, the shape and the pages; returns the most that the
// fewest tasks on a page can be, trying every split (-1 if none fits).
int bestFewest(const std::vector<int> &heights, const PageShape &shape, int pages, size_t first = 0,
               bool firstPage = true) {
  const size_t count = heights.size();
  if (pages == 1)
    return first < count && fits(heights, first, count, firstPage ? shape.firstRoom : shape.room,
                                 shape.columns)
               ? static_cast<int>(count - first)
               : -1;
  int best = -1;
  for (size_t end = first + 1; end < count; ++end) {
    if (!fits(heights, first, end, firstPage ? shape.firstRoom : shape.room, shape.columns))
      break;
    int rest = bestFewest(heights, shape, pages - 1, end, false);
    if (rest >= 0)
      best = std::max(best, std::min(rest, static_cast<int>(end - first)));
  }
  return best;
}

// Takes the n of the tasks, their lines and the shape; returns the pages
// that filling each as far as it goes takes, and in last the tasks on the
// last.
int filled(const std::vector<int> &parts, const std::vector<int> &lines, const PageShape &shape,
           int &last) {
  std::vector<int> heights;
  for (int l : lines)
    heights.push_back(taskBoxHeight(l));
  int pages = 0;
  for (size_t first = 0; first < parts.size(); ++pages) {
    size_t end = first + 1;
    while (end < parts.size() &&
           fits(heights, first, end + 1, pages == 0 ? shape.firstRoom : shape.room, shape.columns))
      ++end;
    last = static_cast<int>(end - first);
    first = end;
  }
  return pages;
}

// A table of sheets: each plan by the rule, checked against trying every
// way.
TEST(PagePlan, SpreadsTheTasksByTheRule) {
  const struct {
    std::vector<int> parts;
    PageShape shape;
    int pages; // as the rule gives them
    bool shrunk;
  } cases[] = {
      // Ten tasks of n = 2 (boxes of 38.8 mm) in two columns: one page.
      {std::vector<int>(10, 2), {2000, 2540, 2}, 1, false},
      // Eight fit (45.3 mm each), the ninth would be alone: a line less
      // each (38.8 mm) takes five a column, one page.
      {std::vector<int>(9, 3), {1950, 2540, 2}, 1, true},
      // Eight fit, and no fewer lines would hold nine: five and four.
      {std::vector<int>(9, 2), {1600, 2540, 2}, 2, false},
      // Eight and two without a lone task: spread as five and five.
      {{2, 2, 2, 2, 2, 2, 2, 2, 9, 9}, {4 * 388 + 100, 2540, 2}, 2, false},
      // One column, boxes that grow, easy to hard: four, four, three and
      // one; a line less each takes three pages.
      {{2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}, {1800, 2540, 1}, 3, true},
      // n = 100: each box as high as the first page allows, which no line
      // less may shrink (half of 101 is more).
      {{100, 100, 100}, {2000, 2540, 2}, 2, false},
      // One task alone.
      {{5}, {2000, 2540, 1}, 1, false},
  };
  for (const auto &c : cases) {
    PagePlan plan;
    planPages(c.parts.data(), static_cast<int32_t>(c.parts.size()), c.shape, plan);
    const std::string name =
        std::to_string(c.parts.size()) + " tasks, room " + std::to_string(c.shape.firstRoom);
    if (c.pages > 0) {
      EXPECT_EQ(plan.pages, c.pages) << name;
    }
    std::vector<int> heights, lines;
    bool shrunk = false;
    const int most = (c.shape.firstRoom - kTaskBoxHeight) / kWorkLineHeight;
    std::vector<int> full;
    for (size_t i = 0; i < c.parts.size(); ++i) {
      full.push_back(std::min(c.parts[i] + 1, most));
      lines.push_back(plan.lines[i]);
      heights.push_back(taskBoxHeight(plan.lines[i]));
      EXPECT_LE(plan.lines[i], full.back()) << name;
      EXPECT_GE(plan.lines[i], std::min(full.back(), (c.parts[i] + 2) / 2)) << name;
      shrunk = shrunk || plan.lines[i] < full.back();
    }
    EXPECT_EQ(shrunk, c.shrunk) << name;
    // Fewer lines only where they save a lone task's page, and then the
    // fewest lines taken that do.
    int last = 0;
    const int fullPages = filled(c.parts, full, c.shape, last);
    if (shrunk) {
      EXPECT_EQ(last, 1) << name;
      EXPECT_LT(plan.pages, fullPages) << name;
    } else {
      EXPECT_EQ(plan.pages, fullPages) << name;
    }
    // Each page's tasks fit, and the fewest on a page are as many as any
    // split of those pages gives.
    ASSERT_GE(plan.pages, 1);
    EXPECT_EQ(plan.starts[0], 0);
    int fewest = static_cast<int>(c.parts.size());
    for (int page = 0; page < plan.pages; ++page) {
      size_t first = static_cast<size_t>(plan.starts[page]);
      size_t end =
          page + 1 < plan.pages ? static_cast<size_t>(plan.starts[page + 1]) : c.parts.size();
      ASSERT_LT(first, end) << name << " page " << page + 1;
      EXPECT_TRUE(
          fits(heights, first, end, page == 0 ? c.shape.firstRoom : c.shape.room, c.shape.columns))
          << name << " page " << page + 1;
      fewest = std::min(fewest, static_cast<int>(end - first));
    }
    EXPECT_EQ(fewest, bestFewest(heights, c.shape, plan.pages)) << name;
    if (plan.pages > 1 && c.parts.size() >= 2 * static_cast<size_t>(plan.pages)) {
      EXPECT_GE(fewest, 2) << name << ": a lone task";
    }
  }
}

} // namespace
