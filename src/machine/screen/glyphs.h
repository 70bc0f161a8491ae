#pragma once

#include <array>
#include <cstdint>

namespace prepay {

// The display's 8 x 8 character set: eight rows from the top, the most
// significant bit is the leftmost pixel.
using Glyph = std::array<uint8_t, 8>;

const Glyph& GlyphFor(uint8_t code);

}  // namespace prepay
