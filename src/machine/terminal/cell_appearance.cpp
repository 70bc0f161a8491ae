/*
 * Turns a screen cell into a glyph with reverse and dim flags, from its character or its pixels.
 * Both entry points share CharacterAppearance, so a written character looks the same with or
 * without an image.
 */
#include "machine/terminal/cell_appearance.h"

#include "machine/pictures/braille.h"
#include "machine/screen/cp437.h"

namespace prepay {
namespace {

constexpr char32_t kBlankBraille = 0x2800;

CellAppearance CharacterAppearance(const Cell& cell) {
  // A character in its own background colour cannot be seen.
  const char32_t glyph = cell.foreground == cell.background ? U' ' : Cp437ToUnicode(cell.code);
  // Other colours are dropped: 8 on 7 is reversed and dimmed, 4 on 1 is plain.
  return {glyph, cell.background == 7, cell.foreground == 8};
}

}  // namespace

CellAppearance AppearanceOf(const Screen& screen, int row, int column) {
  const Cell& cell = screen.At(row, column);
  if (screen.mode() == DisplayMode::Text || cell.written)
    return CharacterAppearance(cell);
  const char32_t dots = BrailleForCell(screen, row, column);
  return {dots == kBlankBraille ? U' ' : dots, false};
}

CellAppearance AppearanceUnderImage(const Screen& screen, int row, int column) {
  const Cell& cell = screen.At(row, column);
  return cell.written ? CharacterAppearance(cell) : CellAppearance{};
}

}  // namespace prepay
