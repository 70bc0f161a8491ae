#include "console/text_console.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "machine/screen/glyphs.h"
#include "model/numeric.h"
#include "model/picture_formatter.h"

namespace prepay {
namespace {

constexpr int kTextWindowRows = 24;
// The line input keeps at most this many characters.
constexpr std::size_t kLongestLine = 254;

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ')
      out += c;
  }
  return out;
}

// Ordinary decimal notation: optional sign, digits, optional point and fraction.
// Blanks anywhere are ignored; an empty line is 0.
std::optional<double> ParseDecimal(std::string_view line) {
  const std::string text = WithoutBlanks(line);
  if (text.empty())
    return 0.0;
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-')
    ++i;
  int digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0 || i != text.size())
    return std::nullopt;
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

void TextConsole::ClearScreen() {
  screen_.Clear(background_);
  pendingWrap_ = false;
  if (drawingObserver_ != nullptr && screen_.mode() == DisplayMode::Graphics)
    drawingObserver_->Cleared();
}

void TextConsole::MoveCursor(int row, int column) {
  screen_.SetCursor(row, column);
  pendingWrap_ = false;
}

void TextConsole::ShowBlockCursor(int row, int column) {
  MoveCursor(row, column);
  screen_.SetCursorVisible(true);
}

void TextConsole::SetColors(int foreground, int background) {
  foreground_ = static_cast<uint8_t>(foreground);
  background_ = static_cast<uint8_t>(background);
}

void TextConsole::PrintText(std::string_view text, bool lineBreak) {
  const int left = kScreenColumns - cursorColumn() + 1;
  if (static_cast<int>(text.size()) > left && cursorColumn() != 1)
    LineBreak();
  PrintPictured(text, lineBreak);
}

void TextConsole::PrintPictured(std::string_view text, bool lineBreak) {
  for (char c : text) PutCharacter(static_cast<uint8_t>(c));
  if (lineBreak)
    LineBreak();
}

void TextConsole::PrintFree(int16_t value, bool lineBreak) {
  PrintText(FreeFormat(value), lineBreak);
}

void TextConsole::PrintFree(double value, bool lineBreak) {
  PrintText(FreeFormat(value), lineBreak);
}

void TextConsole::PrintSpaces(int count) {
  if (count <= 0)
    return;
  for (int i = 0; i < count % kScreenColumns; ++i) PutCharacter(' ');
}

void TextConsole::LineBreak() {
  pendingWrap_ = false;
  AdvanceRow();
}

void TextConsole::AdvanceRow() {
  const int row = screen_.cursorRow();
  if (row == kTextWindowRows) {
    screen_.ScrollTextWindow(background_);
    screen_.SetCursor(row, 1);
  } else if (row > kTextWindowRows) {
    // Row 25 lies below the scrolling window: the cursor stays on it.
    screen_.SetCursor(row, 1);
  } else {
    screen_.SetCursor(row + 1, 1);
  }
}

void TextConsole::PutCharacter(uint8_t code) {
  if (pendingWrap_) {
    pendingWrap_ = false;
    AdvanceRow();
  }
  const int row = screen_.cursorRow();
  const int column = screen_.cursorColumn();
  Cell& cell = screen_.At(row, column);
  cell.code = code;
  cell.foreground = foreground_;
  cell.background = background_;
  if (screen_.mode() == DisplayMode::Graphics) {
    // A character replaces its whole cell on the canvas.
    cell.written = true;
    if (drawingObserver_ != nullptr)
      drawingObserver_->Character(row, column, code);
    const Glyph& glyph = GlyphFor(code);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        screen_.SetPixel(8 * (column - 1) + x, 8 * (row - 1) + y, (glyph[y] >> (7 - x)) & 1);
      }
    }
  }
  if (column == kScreenColumns) {
    pendingWrap_ = true;
  } else {
    screen_.SetCursor(row, column + 1);
  }
}

std::optional<KeyEvent> TextConsole::PollKey() {
  platform_.Show(screen_);
  const std::optional<KeyEvent> key = platform_.PollKey();
  if (key && *key == KeyEvent::Extended(scan::F1) && !helpPage_.empty()) {
    ShowHelp();
    return std::nullopt;
  }
  return key;
}

KeyEvent TextConsole::WaitForKey() {
  std::optional<KeyEvent> key;
  while (!(key = PollKey())) Idle();
  return *key;
}

// Shown on a screen of its own, so the user comes back to exactly what was there.
void TextConsole::ShowHelp() {
  const Screen help = HelpScreen(helpPage_);
  platform_.Show(help);
  while (!platform_.PollKey()) platform_.Idle(help, std::nullopt);
  platform_.Show(screen_);
}

float TextConsole::ReadClock() {
  return platform_.SecondsSinceMidnight();
}

void TextConsole::Idle() {
  platform_.Idle(screen_, std::nullopt);
}

void TextConsole::IdleFor(double seconds) {
  // Rounded up, and never nothing: the clock moves in steps, and a wait that
  // ended before the next one would spin.
  const auto longest =
      std::chrono::ceil<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
  platform_.Idle(screen_, std::max(longest, std::chrono::milliseconds{1}));
}

std::string TextConsole::ReadLine(std::string_view typed) {
  std::string line;
  screen_.SetCursorVisible(true);
  const int startRow = screen_.cursorRow();
  const int startColumn = cursorColumn();
  for (const char c : typed.substr(0, kLongestLine)) {
    line += c;
    PutCharacter(static_cast<uint8_t>(c));
  }
  // The offered answer stands until the first key: typing replaces it,
  // Backspace edits it.
  bool offered = !line.empty();
  for (;;) {
    const uint8_t code = WaitForKey().code;
    if (code == 13)
      break;
    if (offered && code >= 32 && code <= 126) {
      MoveCursor(startRow, startColumn);
      for (std::size_t i = 0; i < line.size(); ++i) PutCharacter(' ');
      MoveCursor(startRow, startColumn);
      line.clear();
    }
    offered = false;
    if (code == 8) {
      if (!line.empty()) {
        line.pop_back();
        // Step back over the last echoed character and blank it.
        int row = screen_.cursorRow();
        int column = cursorColumn() - 1;
        if (column < 1) {
          column = kScreenColumns;
          row = std::max(1, row - 1);
        }
        MoveCursor(row, column);
        PutCharacter(' ');
        MoveCursor(row, column);
      }
    } else if (code >= 32 && code <= 126 && line.size() < kLongestLine) {
      line += static_cast<char>(code);
      PutCharacter(code);
    }
  }
  screen_.SetCursorVisible(false);
  LineBreak();
  return line;
}

int16_t TextConsole::PromptInteger(std::string_view prompt) {
  for (;;) {
    PrintText(std::string(prompt) + "? ");
    const std::optional<double> number = ParseDecimal(ReadLine());
    if (number && FitsInt16(*number))
      return StoreInt16(*number);
    if (number)
      PrintText("Overflow", true);
    PrintText("Redo from start", true);
  }
}

double TextConsole::PromptNumber(std::string_view prompt) {
  return PromptNumber(prompt, {});
}

double TextConsole::PromptNumber(std::string_view prompt, std::string_view typed) {
  for (;;) {
    PrintText(std::string(prompt) + "? ");
    if (const std::optional<double> number = ParseDecimal(ReadLine(typed)))
      return *number;
    PrintText("Redo from start", true);
  }
}

std::string TextConsole::PromptText(std::string_view prompt) {
  for (;;) {
    PrintText(std::string(prompt) + "? ");
    const std::string line = ReadLine();
    std::size_t i = line.find_first_not_of(' ');
    if (i == std::string::npos)
      return {};
    std::string answer;
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      answer = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
      i = close == std::string::npos ? line.size() : close + 1;
    } else {
      const std::size_t comma = line.find(',', i);
      answer = line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
      answer.erase(answer.find_last_not_of(' ') + 1);
      i = comma == std::string::npos ? line.size() : comma;
    }
    if (line.find_first_not_of(' ', i) == std::string::npos)
      return answer;
    PrintText("Redo from start", true);
  }
}

void TextConsole::EnterGraphicsMode() {
  screen_.SetMode(DisplayMode::Graphics);
  ClearScreen();
}

void TextConsole::LeaveGraphicsMode() {
  screen_.SetMode(DisplayMode::Text);
  ClearScreen();
}

}  // namespace prepay
