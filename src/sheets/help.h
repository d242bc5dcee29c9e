// SPDX-License-Identifier: MIT
// What aufgaben-blatt says of itself: the text of --help and of --version.
#pragma once

#include <string_view>

extern const std::string_view kSheetHelp;
extern const std::string_view kSheetVersion;
