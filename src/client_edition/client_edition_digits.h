#pragma once

#include <pango/pango.h>

#include <string_view>

namespace prepay::edition {

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether each of the run's glyphs is one character of the text, in the
// text's order: no ligature, no character of two glyphs.
bool OneGlyphEach(const PangoLayoutRun& run, std::string_view text);

}  // namespace prepay::edition
