// SPDX-License-Identifier: MIT
#include "escaped.h"

// (string_view's substr may throw, which would bring in the C++ runtime's
// exceptions: the pieces are cut by hand.)
void writeEscaped(Output &out, std::string_view text) {
  size_t from = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    std::string_view entity;
    switch (text[at]) {
    case '&':
      entity = "&amp;";
      break;
    case '<':
      entity = "&lt;";
      break;
    case '>':
      entity = "&gt;";
      break;
    case '"':
      entity = "&quot;";
      break;
    case '\'':
      entity = "&#39;";
      break;
    default:
      continue;
    }
    writeText(out, {text.data() + from, at - from});
    writeText(out, entity);
    from = at + 1;
  }
  writeText(out, {text.data() + from, text.size() - from});
}
