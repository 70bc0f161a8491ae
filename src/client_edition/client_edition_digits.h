#pragma once

#include <pango/pango.h>

#include <cstdint>
#include <string_view>

#include "client_edition/client_edition_layout.h"

namespace prepay::edition {

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A glyph that is drawn: not a space pango left empty nor one the font lacks.
inline bool Drawn(const PangoGlyphInfo& glyph) {
  return (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0 && glyph.glyph != PANGO_GLYPH_EMPTY;
}

// Notes in the pattern where the digits of an item of the text lie among its
// drawn glyphs, put from the `first`th glyph of the pattern's `run` on. A
// digit's glyph is found by the character it came from, so the pattern is
// refused unless each glyph is one character, in the text's order.
void NoteDigits(const PangoItem& item, const PangoGlyphString& glyphs, std::string_view text,
                std::uint32_t run, std::uint32_t first, DigitPattern& pattern);

}  // namespace prepay::edition
