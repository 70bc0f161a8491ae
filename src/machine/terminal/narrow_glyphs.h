#pragma once

#include <cstdint>

namespace prepay {

// The terminal's own line-drawing and symbol set (the VT100 alternate
// character set), for terminals that do not take UTF-8.
enum class LineSymbol : uint8_t {
  None,
  Horizontal,
  Vertical,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  LeftTee,
  RightTee,
  TopTee,
  BottomTee,
  Cross,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Board,
  Block,
  Bullet,
  Degree,
  PlusMinus,
  LessEqual,
  GreaterEqual,
  Pi,
  Sterling,
};

// What a glyph becomes without UTF-8: a line-drawing symbol (double lines
// drawn single), else one ASCII character. Braille graph cells become a shade
// by how many of their dots are raised; anything else unknown is '?'.
struct NarrowGlyph {
  char ascii = ' ';
  LineSymbol symbol = LineSymbol::None;
  bool operator==(const NarrowGlyph&) const = default;
};

NarrowGlyph NarrowGlyphFor(char32_t glyph);

}  // namespace prepay
