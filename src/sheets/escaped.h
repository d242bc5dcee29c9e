// SPDX-License-Identifier: MIT
// Text written into HTML or XML as data: the teacher's own texts, which
// may hold anything markup means.
#pragma once

#include "console.h"

#include <string_view>

// Takes an output and a text; writes it with "&", "<", ">", the double and
// the single quote as entities, so that it is text in any HTML or XML
// element or attribute, and in a CDATA section too ("]]>" cannot stand in
// it).
void writeEscaped(Output &out, std::string_view text);
