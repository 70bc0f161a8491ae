#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/drawing_observer.h"
#include "console/help_screen.h"
#include "machine/platform/platform.h"
#include "machine/screen/screen.h"

namespace prepay {

// The one service through which the program talks to the user: the 80 x 25
// screen with its cursor, colours and scrolling text window (rows 1 to 24),
// the key queue, the clock and the prompted line input.
class TextConsole {
 public:
  explicit TextConsole(Platform& platform) : platform_(platform) {}
  TextConsole(const TextConsole&) = delete;
  TextConsole& operator=(const TextConsole&) = delete;

  const Screen& screen() const { return screen_; }
  Screen& screen() { return screen_; }
  Platform& platform() { return platform_; }

  void ClearScreen();
  void MoveCursor(int row, int column);
  void ShowBlockCursor(int row, int column);
  void SetColors(int foreground, int background);

  // One item: moves to a new line first when it does not fit in what is left
  // of the line (and the cursor is not in column 1).
  void PrintText(std::string_view text, bool lineBreak = false);
  // Output made through a picture: written without the fit check.
  void PrintPictured(std::string_view text, bool lineBreak = false);
  // Free-format numbers, written as items.
  void PrintFree(int16_t value, bool lineBreak = false);
  void PrintFree(double value, bool lineBreak = false);
  void PrintSpaces(int count);
  void LineBreak();

  // The key waiting, if any, as the platform read it. F1 shows the help page
  // of the screen in front, when it has one, and is not passed on.
  std::optional<KeyEvent> PollKey();
  // The key that ended the wait.
  KeyEvent WaitForKey();
  float ReadClock();
  // Blocks without consuming a key until something may have changed (the
  // idle step of every wait); IdleFor also ends after `seconds`.
  void Idle();
  void IdleFor(double seconds);

  int16_t PromptInteger(std::string_view prompt);
  double PromptNumber(std::string_view prompt);
  // The answer starts with `typed` already typed in: Enter takes it, Backspace
  // edits it, and a typed character replaces it.
  double PromptNumber(std::string_view prompt, std::string_view typed);
  std::string PromptText(std::string_view prompt);

  void EnterGraphicsMode();
  void LeaveGraphicsMode();

  // The help page F1 shows while the scope lives; the earlier page comes back
  // after. The page's lines must outlive the scope.
  class HelpScope {
   public:
    HelpScope(TextConsole& console, HelpPage page)
        : console_(console), earlier_(console.helpPage_) {
      console.helpPage_ = page;
    }
    ~HelpScope() { console_.helpPage_ = earlier_; }
    HelpScope(const HelpScope&) = delete;
    HelpScope& operator=(const HelpScope&) = delete;

   private:
    TextConsole& console_;
    HelpPage earlier_;
  };
  // Told every character and clear of the graphics mode (none when null).
  void SetDrawingObserver(DrawingObserver* observer) { drawingObserver_ = observer; }
  DrawingObserver* drawingObserver() const { return drawingObserver_; }

  int foreground() const { return foreground_; }
  int background() const { return background_; }
  int cursorRow() const { return screen_.cursorRow(); }
  // 81 while a write in column 80 waits to continue on the next row.
  int cursorColumn() const { return pendingWrap_ ? 81 : screen_.cursorColumn(); }

 private:
  void ShowHelp();
  void PutCharacter(uint8_t code);
  void AdvanceRow();
  std::string ReadLine(std::string_view typed = {});

  Platform& platform_;
  Screen screen_;
  uint8_t foreground_ = 7;
  uint8_t background_ = 0;
  bool pendingWrap_ = false;
  HelpPage helpPage_;
  DrawingObserver* drawingObserver_ = nullptr;
};

}  // namespace prepay
