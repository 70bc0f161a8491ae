/*
 * Checks the character shapes: printable characters must be distinguishable and frame characters
 * must join across cells. Glyphs are compared whole as map keys, or by single rows of pixels.
 */
#include "machine/screen/glyphs.h"

#include <gtest/gtest.h>

#include <map>

namespace prepay {
namespace {

bool IsBlank(const Glyph& glyph) {
  return glyph == Glyph{};
}

TEST(GlyphsTest, EveryPrintableCharacterHasAShapeOfItsOwn) {
  EXPECT_TRUE(IsBlank(GlyphFor(' ')));
  std::map<Glyph, int> seen;
  for (int code = 33; code <= 126; ++code) {
    const Glyph& glyph = GlyphFor(static_cast<uint8_t>(code));
    EXPECT_FALSE(IsBlank(glyph)) << static_cast<char>(code);
    // On a repeated shape emplace keeps the earlier entry, so the message can name both
    // characters.
    const auto [where, fresh] = seen.emplace(glyph, code);
    EXPECT_TRUE(fresh) << static_cast<char>(code) << " looks like "
                       << static_cast<char>(where->second);
  }
}

TEST(GlyphsTest, FrameCharactersAndArrowsAreDrawn) {
  for (int code : {24, 25, 186, 187, 188, 200, 201, 205}) {
    EXPECT_FALSE(IsBlank(GlyphFor(static_cast<uint8_t>(code)))) << code;
  }
  // Double lines join: the horizontal's lines meet the corners' at both edges.
  EXPECT_EQ(GlyphFor(205)[2], 0xFF);
  // The lowest bit is a row's right edge and 0x80 its left, where each corner meets the horizontal
  // line.
  EXPECT_EQ(GlyphFor(201)[2] & 1, 1);
  EXPECT_EQ(GlyphFor(187)[2] & 0x80, 0x80);
}

}  // namespace
}  // namespace prepay
