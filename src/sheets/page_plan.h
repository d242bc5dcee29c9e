// SPDX-License-Identifier: MIT
// How a sheet's tasks spread over its pages in the HTML form, each in a
// box with lines to work on. The rule:
//
// 1. A task's box has a line for the step, one for each division point
//    between A and B and one for the distance: n + 1 lines, or as many as
//    fit on the first page below its head.
// 2. The boxes fill the pages in their order, column by column, and none
//    is split. Where that leaves one task alone on the last page, the
//    boxes get fewer lines: one less each, then two less, and so on, but
//    never fewer than half of their lines (rounded up); the first of these
//    that takes a page less is kept.
// 3. The tasks then spread over the pages that they need as evenly as they
//    go: the breaks between the pages are those that make the fewest tasks
//    on a page as many as can be; among those, the earlier pages hold the
//    more tasks.
#pragma once

#include "listing.h"

#include <cstdint>

// The height of a task's box without its lines, and of a line, in tenths
// of a millimetre, as the style of the HTML form sets them (html.cpp):
// 2 mm and 2 mm padding, two borders of 0.75 pt, the heading of 5 mm, the
// given points of 6 mm, 3 mm below; with 0.7 mm to spare.
constexpr int32_t kTaskBoxHeight = 40 + 6 + 50 + 60 + 30 + 7;
constexpr int32_t kWorkLineHeight = 65;

// The pages of a sheet: the room for boxes in a column of its first page
// and of each page after it, in tenths of a millimetre, and the columns.
struct PageShape {
  int32_t firstRoom;
  int32_t room;
  int32_t columns;
};

// Where the tasks of a sheet go.
struct PagePlan {
  int32_t lines[kMaxPerSheet];      // in each task's box
  int32_t starts[kMaxPerSheet + 1]; // the first task of each page, from 0
  int32_t pages;
};

// Takes the lines of a box; returns its height.
int32_t taskBoxHeight(int32_t lines);

// Takes the n of each task of a sheet, how many (1 to kMaxPerSheet) and
// its pages' shape; fills the plan by the rule above.
void planPages(const int32_t *parts, int32_t count, const PageShape &shape, PagePlan &plan);
