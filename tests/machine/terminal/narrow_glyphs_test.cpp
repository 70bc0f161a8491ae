/*
 * Checks how one Unicode glyph is narrowed to a plain character paired with a line symbol. Ascii
 * and Symbol build the expected pairs: a character carries no symbol, and a symbol carries a blank
 * as its character.
 */
#include "machine/terminal/narrow_glyphs.h"

#include <gtest/gtest.h>

namespace prepay {
namespace {

NarrowGlyph Ascii(char c) {
  return {c, LineSymbol::None};
}
NarrowGlyph Symbol(LineSymbol symbol) {
  return {' ', symbol};
}

// For the Braille rows the count of raised dots picks the shade: one or two give '.', four give
// ':', six and eight give '#'.
TEST(NarrowGlyphs, FramesBecomeLineDrawingAndGraphCellsAShade) {
  const struct {
    char32_t glyph;
    NarrowGlyph expected;
  } cases[] = {
      {U'A', Ascii('A')},
      {U'~', Ascii('~')},
      {U'╔', Symbol(LineSymbol::TopLeft)},
      {U'╗', Symbol(LineSymbol::TopRight)},
      {U'╚', Symbol(LineSymbol::BottomLeft)},
      {U'╝', Symbol(LineSymbol::BottomRight)},
      {U'═', Symbol(LineSymbol::Horizontal)},
      {U'║', Symbol(LineSymbol::Vertical)},
      {U'↑', Symbol(LineSymbol::UpArrow)},
      {U'↓', Symbol(LineSymbol::DownArrow)},
      {U'⠀', Ascii(' ')},  // no dot raised
      {U'⠁', Ascii('.')},
      {U'⠒', Ascii('.')},
      {U'⡇', Ascii(':')},
      {U'⣶', Ascii('#')},
      {U'⣿', Ascii('#')},
      {0xA0, Ascii(' ')},
      {U'é', Ascii('?')},
      {U'☺', Ascii('?')},
  };
  for (const auto& c : cases) {
    // The cast makes a failure print the code point as a number.
    EXPECT_EQ(NarrowGlyphFor(c.glyph), c.expected) << static_cast<uint32_t>(c.glyph);
  }
}

}  // namespace
}  // namespace prepay
