#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace prepay {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kCanvasWidth = 640;
inline constexpr int kCanvasHeight = 200;

enum class DisplayMode : uint8_t { Text, Graphics };

// One character cell: a code page 437 code and a colour pair (0 or 7 each).
struct Cell {
  uint8_t code = ' ';
  uint8_t foreground = 7;
  uint8_t background = 0;
  // In graphics mode: the cell holds a written character (not only pixels).
  bool written = false;
  bool operator==(const Cell&) const = default;
};

// The display memory: 80 x 25 cells, the 640 x 200 one-bit canvas laid over the
// same cell grid in graphics mode, and the cursor. Rows and columns are 1-based.
class Screen {
 public:
  Screen() { Clear(0); }

  DisplayMode mode() const { return mode_; }
  void SetMode(DisplayMode mode);

  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }
  Cell& At(int row, int column) { return cells_[Index(row, column)]; }
  // A whole row at the price of one check, for readers of every cell.
  std::span<const Cell, kScreenColumns> Row(int row) const {
    return std::span<const Cell, kScreenColumns>(&cells_[Index(row, 1)], kScreenColumns);
  }

  bool Pixel(int x, int y) const {
    const std::size_t i = PixelIndex(x, y);
    return ((canvas_[i / kWordBits] >> (i % kWordBits)) & 1u) != 0;
  }
  void SetPixel(int x, int y, bool on) {
    const std::size_t i = PixelIndex(x, y);
    const uint64_t bit = uint64_t{1} << (i % kWordBits);
    uint64_t& word = canvas_[i / kWordBits];
    word = on ? (word | bit) : (word & ~bit);
  }

  // Blanks every cell in the given background colour and turns every pixel off.
  void Clear(uint8_t background);
  // Scrolls rows 1 to 24 up by one; row 24 becomes blank in the given colour.
  void ScrollTextWindow(uint8_t background);

  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
  }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

  // Same mode, cells, pixels and cursor: nothing to repaint.
  bool operator==(const Screen&) const = default;

 private:
  // A pixel row is a whole number of words, so rows move as blocks of words.
  static constexpr std::size_t kWordBits = 64;
  static constexpr std::size_t kWordsPerPixelRow = kCanvasWidth / kWordBits;
  static_assert(kCanvasWidth % kWordBits == 0);

  // The check stays a comparison where a cell is read; the throw is apart.
  static std::size_t Index(int row, int column) {
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) [[unlikely]]
      ThrowOutside(row, column);
    return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
  }
  [[noreturn]] static void ThrowOutside(int row, int column);
  static std::size_t PixelIndex(int x, int y);

  DisplayMode mode_ = DisplayMode::Text;
  std::array<Cell, kScreenRows * kScreenColumns> cells_{};
  // Left for the constructor's Clear to turn off: 16 KB, and every report
  // printed headless makes a screen of its own.
  std::array<uint64_t, kWordsPerPixelRow * kCanvasHeight> canvas_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
};

}  // namespace prepay
