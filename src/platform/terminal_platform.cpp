#include "platform/terminal_platform.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/cell_appearance.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_signals.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace prepay {
namespace {

// Long enough that a waiting prepay costs nothing, short enough that the
// title screen's blink and a signal are seen at once.
constexpr int kIdleMilliseconds = 100;
// A lone Escape is a key of its own, not the start of a sequence to wait for.
constexpr int kEscapeDelayMilliseconds = 25;

enum class CursorShape { Hidden = 0, Normal = 1, Block = 2 };

// ncurses needs a UTF-8 character type to draw the glyphs; only the character
// type is taken from the environment, so number formatting stays untouched.
void ChooseUtf8CharacterType() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string UnusableTerminalMessage() {
  const char* type = std::getenv("TERM");
  return std::string("cannot use the terminal type \"") + (type != nullptr ? type : "") +
         "\": a full-screen terminal is needed";
}

// A terminal without cursor addressing (a "dumb" one) cannot show a screen.
bool CanPlaceCursor() {
  const char* move = tigetstr("cup");
  return move != nullptr && move != reinterpret_cast<char*>(-1);
}

class TerminalPlatform final : public Platform {
 public:
  TerminalPlatform(std::unique_ptr<PrinterDevice> printer, GraphKeeper keepGraph)
      : printer_(std::move(printer)), keepGraph_(std::move(keepGraph)) {
    ChooseUtf8CharacterType();
    terminal_ = newterm(nullptr, stdout, stdin);
    if (terminal_ == nullptr)
      throw std::runtime_error(UnusableTerminalMessage());
    set_term(terminal_);
    if (!CanPlaceCursor()) {
      endwin();
      delscreen(terminal_);
      throw std::runtime_error(UnusableTerminalMessage());
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(kEscapeDelayMilliseconds);
    DefineCommonKeySequences();
  }

  ~TerminalPlatform() override {
    curs_set(static_cast<int>(CursorShape::Normal));
    endwin();
    delscreen(terminal_);
  }

  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  std::string GraphShown(const Screen& screen, const std::string& name) override {
    return keepGraph_ ? keepGraph_(screen, name) : std::string{};
  }

  std::optional<KeyEvent> PollKey() override {
    ReadWaitingInput();
    if (keys_.empty())
      return std::nullopt;
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
  }

  void Idle(const Screen& screen) override {
    Show(screen);
    ReadWaitingInput();
    if (!keys_.empty())
      return;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, kIdleMilliseconds);
    // A command under the printer is fed and followed while the user waits.
    printer_->Pump();
    ReadWaitingInput();
    // A resize read just now must be seen before the caller waits again.
    if (repaintAll_)
      Show(screen);
  }

  void Show(const Screen& screen) override {
    // Waiting calls this ten times a second; an unchanged screen costs nothing.
    if (!repaintAll_ && shown_ == screen)
      return;
    shown_ = screen;
    int height = 0;
    int width = 0;
    getmaxyx(stdscr, height, width);
    if (repaintAll_) {
      clearok(curscr, TRUE);
      werase(stdscr);
      drawnValid_ = false;
      repaintAll_ = false;
    }
    if (height < ScreenRows || width < ScreenColumns) {
      ShowTooSmall(width, height);
    } else {
      ShowCells(screen);
    }
    wrefresh(stdscr);
  }

  float SecondsSinceMidnight() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                           static_cast<double>(now.tv_nsec) / 1e9;
    return static_cast<float>(seconds);
  }

  PrinterDevice& Printer() override { return *printer_; }

 private:
  // Moves every input ncurses has into the key queue. Keys typed while the
  // screen cannot be shown are dropped: the user could not see what they did.
  void ReadWaitingInput() {
    EndIfSignalled();
    bool readSomething = false;
    for (;;) {
      wint_t value = 0;
      const int result = wget_wch(stdscr, &value);
      if (result == ERR)
        break;
      readSomething = true;
      const TerminalInput input = TranslateTerminalInput(result == KEY_CODE_YES, value);
      switch (input.kind) {
        case TerminalInput::Kind::Interrupt:
          throw SessionEnded{130};
        case TerminalInput::Kind::Resize:
          repaintAll_ = true;
          break;
        case TerminalInput::Kind::Key:
          if (!tooSmall_)
            keys_.push_back(input.key);
          break;
        case TerminalInput::Kind::Ignored:
          break;
      }
    }
    EndIfSignalled();
    if (!readSomething && InputLost())
      throw SessionEnded{1};
  }

  void EndIfSignalled() const {
    if (const int status = signals_.PendingExitStatus(); status != 0)
      throw SessionEnded{status};
  }

  // ncurses reports end of input like no input; a terminal that is gone stays
  // readable (or hung up) with nothing to read.
  static bool InputLost() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0)
      return false;
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
      return true;
    int waiting = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0;
  }

  void ShowTooSmall(int width, int height) {
    if (!tooSmall_ || width != tooSmallWidth_ || height != tooSmallHeight_) {
      werase(stdscr);
      const std::string message = "prepay needs at least 80 x 25, now " + std::to_string(width) +
                                  " x " + std::to_string(height);
      mvwaddstr(stdscr, 0, 0, message.c_str());
      tooSmall_ = true;
      tooSmallWidth_ = width;
      tooSmallHeight_ = height;
    }
    drawnValid_ = false;
    SetCursorShape(CursorShape::Hidden);
  }

  void ShowCells(const Screen& screen) {
    if (tooSmall_) {
      werase(stdscr);
      tooSmall_ = false;
    }
    for (int row = 1; row <= ScreenRows; ++row) {
      for (int column = 1; column <= ScreenColumns; ++column) {
        const CellAppearance appearance = AppearanceOf(screen, row, column);
        CellAppearance& drawn = drawn_[(row - 1) * ScreenColumns + (column - 1)];
        if (drawnValid_ && drawn == appearance)
          continue;
        DrawCell(row, column, appearance);
        drawn = appearance;
      }
    }
    drawnValid_ = true;
    PlaceCursor(screen);
  }

  static void DrawCell(int row, int column, const CellAppearance& appearance) {
    wchar_t text[2] = {static_cast<wchar_t>(appearance.glyph), L'\0'};
    if (wcwidth(text[0]) != 1)
      text[0] = L'?';
    cchar_t cell{};
    setcchar(&cell, text, appearance.reverse ? A_REVERSE : A_NORMAL, 0, nullptr);
    // Writing the bottom-right cell reports an error (the cursor cannot
    // advance) although the cell is drawn.
    mvwadd_wch(stdscr, row - 1, column - 1, &cell);
  }

  // The terminal's cursor stands where the console's does: a user types where
  // it blinks. In text mode it is always shown, as a block when the console
  // asks for one; over a graph only when asked for.
  void PlaceCursor(const Screen& screen) {
    const int row = std::clamp(screen.cursorRow(), 1, ScreenRows);
    const int column = std::clamp(screen.cursorColumn(), 1, ScreenColumns);
    wmove(stdscr, row - 1, column - 1);
    if (screen.cursorVisible()) {
      SetCursorShape(CursorShape::Block);
    } else if (screen.mode() == DisplayMode::Text) {
      SetCursorShape(CursorShape::Normal);
    } else {
      SetCursorShape(CursorShape::Hidden);
    }
  }

  void SetCursorShape(CursorShape shape) {
    if (cursorShape_ == shape)
      return;
    // Terminals without a distinct block cursor show the normal one.
    if (curs_set(static_cast<int>(shape)) == ERR && shape == CursorShape::Block) {
      curs_set(static_cast<int>(CursorShape::Normal));
    }
    cursorShape_ = shape;
  }

  // Declared first so that SIGPIPE stays ignored until the printer is closed.
  TerminalSignals signals_;
  std::unique_ptr<PrinterDevice> printer_;
  GraphKeeper keepGraph_;
  SCREEN* terminal_ = nullptr;
  std::deque<KeyEvent> keys_;
  std::optional<Screen> shown_;
  std::array<CellAppearance, ScreenRows * ScreenColumns> drawn_{};
  bool drawnValid_ = false;
  bool repaintAll_ = false;
  bool tooSmall_ = false;
  int tooSmallWidth_ = 0;
  int tooSmallHeight_ = 0;
  std::optional<CursorShape> cursorShape_;
};

}  // namespace

bool StandardStreamsAreTerminals() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

std::unique_ptr<Platform> MakeTerminalPlatform(std::unique_ptr<PrinterDevice> printer,
                                               GraphKeeper keepGraph) {
  return std::make_unique<TerminalPlatform>(std::move(printer), std::move(keepGraph));
}

}  // namespace prepay
