// SPDX-License-Identifier: MIT
// Writing the sheets chosen, or the whole list, in one of the layouts.
#pragma once

#include "layout.h"

// Takes an output, the heading (the bounds, the listing, the sheets,
// whether the key is wanted, the order, already planned, and the filter),
// a layout and how to report progress; writes the document: every sheet
// of the run on pages of its own, then the keys of them all; or the whole
// list, then its key. Memory stays fixed: a long run is gathered in chunks
// of whole sheets, and the whole list goes out as the search finds it.
void writeSheets(Output &out, Heading heading, const Layout &layout, const Progress &progress);

// Takes the heading and the layout; returns how many passes over the list
// writeSheets makes for them.
int64_t writingPasses(const Heading &heading, const Layout &layout);
