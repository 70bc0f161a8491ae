#include "platform/glyphs.h"

namespace prepay {

const Glyph& GlyphFor(uint8_t /*code*/) {
  static const Glyph blank{};
  return blank;
}

}  // namespace prepay
