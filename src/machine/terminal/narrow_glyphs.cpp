/*
 * Reduces a Unicode glyph to what a terminal without UTF-8 can show, trying ASCII, braille, the
 * symbol table and the non-breaking blank in turn. These sets do not overlap, so their order does
 * not change the result. When a symbol is set, it is the answer and the character beside it is
 * only a blank.
 */
#include "machine/terminal/narrow_glyphs.h"

#include <bit>

namespace prepay {
namespace {

// Several glyphs may share a symbol: the three shades ░, ▒ and ▓ all become Board and can no
// longer be told apart.
constexpr struct {
  char32_t glyph;
  LineSymbol symbol;
} kSymbols[] = {
    {U'─', LineSymbol::Horizontal},   {U'═', LineSymbol::Horizontal},
    {U'│', LineSymbol::Vertical},     {U'║', LineSymbol::Vertical},
    {U'┌', LineSymbol::TopLeft},      {U'╔', LineSymbol::TopLeft},
    {U'┐', LineSymbol::TopRight},     {U'╗', LineSymbol::TopRight},
    {U'└', LineSymbol::BottomLeft},   {U'╚', LineSymbol::BottomLeft},
    {U'┘', LineSymbol::BottomRight},  {U'╝', LineSymbol::BottomRight},
    {U'├', LineSymbol::LeftTee},      {U'╠', LineSymbol::LeftTee},
    {U'┤', LineSymbol::RightTee},     {U'╣', LineSymbol::RightTee},
    {U'┬', LineSymbol::TopTee},       {U'╦', LineSymbol::TopTee},
    {U'┴', LineSymbol::BottomTee},    {U'╩', LineSymbol::BottomTee},
    {U'┼', LineSymbol::Cross},        {U'╬', LineSymbol::Cross},
    {U'↑', LineSymbol::UpArrow},      {U'↓', LineSymbol::DownArrow},
    {U'←', LineSymbol::LeftArrow},    {U'→', LineSymbol::RightArrow},
    {U'░', LineSymbol::Board},        {U'▒', LineSymbol::Board},
    {U'▓', LineSymbol::Board},        {U'█', LineSymbol::Block},
    {U'·', LineSymbol::Bullet},       {U'°', LineSymbol::Degree},
    {U'±', LineSymbol::PlusMinus},    {U'≤', LineSymbol::LessEqual},
    {U'≥', LineSymbol::GreaterEqual}, {U'π', LineSymbol::Pi},
    {U'£', LineSymbol::Sterling},
};

constexpr char32_t kBrailleFirst = 0x2800;
constexpr char32_t kBrailleLast = 0x28FF;

// Takes a count from 0 to 8, so '#' stands for 6 to 8 dots.
char ShadeOfDots(int raised) {
  if (raised == 0)
    return ' ';
  if (raised <= 2)
    return '.';
  if (raised <= 5)
    return ':';
  return '#';
}

}  // namespace

NarrowGlyph NarrowGlyphFor(char32_t glyph) {
  // Control codes and 0x7F fail this test and end as '?', so they do not reach the terminal raw.
  if (glyph >= 0x20 && glyph <= 0x7E)
    return {static_cast<char>(glyph), LineSymbol::None};
  if (glyph >= kBrailleFirst && glyph <= kBrailleLast) {
    // Each of the low eight bits is one dot: U+2847 leaves 0x47, which has four bits set and
    // becomes ':'.
    const int raised = std::popcount(static_cast<uint32_t>(glyph - kBrailleFirst));
    return {ShadeOfDots(raised), LineSymbol::None};
  }
  for (const auto& entry : kSymbols) {
    if (entry.glyph == glyph)
      return {' ', entry.symbol};
  }
  if (glyph == 0xA0)  // the non-breaking blank
    return {' ', LineSymbol::None};
  return {'?', LineSymbol::None};
}

}  // namespace prepay
