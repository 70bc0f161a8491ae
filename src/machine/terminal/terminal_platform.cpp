#include "machine/terminal/terminal_platform.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/pictures/canvas_overlay.h"
#include "machine/pictures/canvas_png.h"
#include "machine/terminal/cell_appearance.h"
#include "machine/terminal/narrow_glyphs.h"
#include "machine/terminal/terminal_keys.h"
#include "machine/terminal/terminal_signals.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace prepay {
namespace {

// A terminal gone ends the run as its hang-up signal does.
constexpr int kHangUpStatus = 128 + SIGHUP;
// A lone Escape is a key of its own, not the start of a sequence to wait for.
constexpr int kEscapeDelayMilliseconds = 25;
// A terminal that answers does so at once; one that does not costs this much
// when the first graph is shown.
constexpr std::chrono::milliseconds kGraphicsQueryTimeout{150};

enum class CursorShape { Hidden = 0, Normal = 1, Block = 2 };

// Only the character type is taken from the environment, so number formatting
// stays untouched. Whether it is UTF-8 decides how glyphs are drawn; a UTF-8
// locale named but not installed still means a UTF-8 terminal.
bool ChooseCharacterType() {
  if (std::setlocale(LC_CTYPE, "") != nullptr)
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
      continue;
    const std::string text = value;
    const bool utf8 = text.find("UTF-8") != std::string::npos ||
                      text.find("utf8") != std::string::npos ||
                      text.find("utf-8") != std::string::npos;
    return utf8 && std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  }
  return false;
}

chtype LineDrawingCharacter(LineSymbol symbol) {
  switch (symbol) {
    case LineSymbol::Horizontal:
      return ACS_HLINE;
    case LineSymbol::Vertical:
      return ACS_VLINE;
    case LineSymbol::TopLeft:
      return ACS_ULCORNER;
    case LineSymbol::TopRight:
      return ACS_URCORNER;
    case LineSymbol::BottomLeft:
      return ACS_LLCORNER;
    case LineSymbol::BottomRight:
      return ACS_LRCORNER;
    case LineSymbol::LeftTee:
      return ACS_LTEE;
    case LineSymbol::RightTee:
      return ACS_RTEE;
    case LineSymbol::TopTee:
      return ACS_TTEE;
    case LineSymbol::BottomTee:
      return ACS_BTEE;
    case LineSymbol::Cross:
      return ACS_PLUS;
    case LineSymbol::UpArrow:
      return ACS_UARROW;
    case LineSymbol::DownArrow:
      return ACS_DARROW;
    case LineSymbol::LeftArrow:
      return ACS_LARROW;
    case LineSymbol::RightArrow:
      return ACS_RARROW;
    case LineSymbol::Board:
      return ACS_CKBOARD;
    case LineSymbol::Block:
      return ACS_BLOCK;
    case LineSymbol::Bullet:
      return ACS_BULLET;
    case LineSymbol::Degree:
      return ACS_DEGREE;
    case LineSymbol::PlusMinus:
      return ACS_PLMINUS;
    case LineSymbol::LessEqual:
      return ACS_LEQUAL;
    case LineSymbol::GreaterEqual:
      return ACS_GEQUAL;
    case LineSymbol::Pi:
      return ACS_PI;
    case LineSymbol::Sterling:
      return ACS_STERLING;
    case LineSymbol::None:
      break;
  }
  return '?';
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
  // Takes over a terminal that newterm has opened and that can show a screen.
  TerminalPlatform(std::unique_ptr<TerminalSignals> signals, std::unique_ptr<PrinterDevice> printer,
                   GraphicsChoice graphics, SCREEN* terminal, bool utf8)
      : signals_(std::move(signals)),
        printer_(std::move(printer)),
        terminal_(terminal),
        utf8_(utf8) {
    signals_->WakeOnResize();
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(kEscapeDelayMilliseconds);
    DefineCommonKeySequences();
    // Asked before the first paint, which clears whatever a terminal that
    // does not understand the queries may have shown of them. The answer is
    // read with the keys while the title is shown; only a graph waits for it.
    const std::optional<GraphicsProtocol> fixed =
        FixedGraphicsProtocol(graphics, std::getenv("TMUX"), std::getenv("TERM"));
    if (fixed) {
      overlay_ = CanvasOverlay(*fixed);
    } else if (WriteAllBytes(STDOUT_FILENO, GraphicsQueries())) {
      graphicsAsked_ = std::chrono::steady_clock::now();
    }
    // A resize while the terminal library was starting, before anything
    // caught SIGWINCH, is lost: the size is read again now that it is caught,
    // or a terminal enlarged just then would stay "too small" with no title.
    FollowWindowSize();
  }

  ~TerminalPlatform() override {
    if (const std::string bytes = overlay_.Remove(); !bytes.empty()) {
      WriteAllBytes(STDOUT_FILENO, bytes);
      if (overlay_.RemoveErasesCells())
        redrawwin(stdscr);
      wrefresh(stdscr);
    }
    curs_set(static_cast<int>(CursorShape::Normal));
    endwin();
    delscreen(terminal_);
  }

  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  std::optional<KeyEvent> PollKey() override {
    ReadWaitingInput();
    // Keys typed while the screen cannot be shown wait until it can.
    if (keys_.empty() || TooSmall())
      return std::nullopt;
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
  }

  void Idle(const Screen& screen, std::optional<std::chrono::milliseconds> longest) override {
    Show(screen);
    // A key that arrived just now ends the wait at once, and so do keys
    // already waiting when the wait has no end of its own. A wait with a
    // deadline and keys still queued (the title screen's) sleeps too.
    const std::size_t queued = longest ? keys_.size() : 0;
    ReadWaitingInput();
    if (keys_.size() > queued && !TooSmall())
      return;
    Sleep(longest);
    // A command under the printer is fed and followed while the user waits.
    printer_->Pump();
    ReadWaitingInput();
    // A resize read just now must be seen before the caller waits again.
    if (repaintAll_)
      Show(screen);
  }

  void Show(const Screen& screen) override {
    // Every key read and every wait calls this; an unchanged screen costs nothing.
    if (!repaintAll_ && shown_ == screen)
      return;
    if (screen.mode() == DisplayMode::Graphics)
      AwaitGraphicsAnswers();
    shown_ = screen;
    int height = 0;
    int width = 0;
    getmaxyx(stdscr, height, width);
    if (repaintAll_) {
      clearok(curscr, TRUE);
      werase(stdscr);
      drawnValid_ = false;
      repaintAll_ = false;
      overlay_.Forget();
    }
    const bool fits = height >= kScreenRows && width >= kScreenColumns;
    const bool image = fits && overlay_.Covers(screen);
    if (!image) {
      if (const std::string bytes = overlay_.Remove(); !bytes.empty()) {
        WriteAllBytes(STDOUT_FILENO, bytes);
        if (overlay_.RemoveErasesCells())
          redrawwin(stdscr);
      }
    }
    bool cellsDrawn = false;
    if (fits) {
      cellsDrawn = ShowCells(screen, image);
    } else {
      ShowTooSmall(width, height);
    }
    wrefresh(stdscr);
    if (image) {
      const auto [imageWidth, imageHeight] = ImagePixels();
      WriteAllBytes(STDOUT_FILENO, overlay_.Place(screen, cellsDrawn, imageWidth, imageHeight));
    }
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
  static bool TooSmall() {
    int height = 0;
    int width = 0;
    getmaxyx(stdscr, height, width);
    return height < kScreenRows || width < kScreenColumns;
  }

  // The first graph decides how graphs are shown: by the terminal's answers
  // once they are complete, or by what has come when they are overdue.
  void AwaitGraphicsAnswers() {
    if (!graphicsAsked_)
      return;
    const auto deadline = *graphicsAsked_ + kGraphicsQueryTimeout;
    // Cleared first: reading input may repaint the screen shown before.
    graphicsAsked_.reset();
    for (;;) {
      ReadWaitingInput();
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (answers_.answers().complete || left.count() <= 0)
        break;
      Sleep(left);
    }
    overlay_ = CanvasOverlay(answers_.answers().protocol);
  }

  // Until the terminal has input, a signal or a resize comes, the printer's
  // command moves on or `longest` has passed. The signals wake the wait
  // through their pipe, so one that came since the last look is not missed.
  void Sleep(std::optional<std::chrono::milliseconds> longest) {
    std::vector<pollfd> watched{{STDIN_FILENO, POLLIN, 0}};
    if (signals_->WakeDescriptor() >= 0)
      watched.push_back({signals_->WakeDescriptor(), POLLIN, 0});
    int timeout = longest ? static_cast<int>(longest->count()) : -1;
    if (printer_->Busy()) {
      const std::vector<pollfd> printing = printer_->Watched();
      watched.insert(watched.end(), printing.begin(), printing.end());
      if (printing.empty())
        timeout = timeout < 0 ? kLookAgainMilliseconds : std::min(timeout, kLookAgainMilliseconds);
    }
    poll(watched.data(), watched.size(), timeout);
    signals_->TakeWakeUps();
  }

  // Moves every input ncurses has into the key queue.
  void ReadWaitingInput() {
    EndIfSignalled();
    if (signals_->TakeStopRequest())
      Suspend();
    bool readSomething = false;
    for (;;) {
      wint_t value = 0;
      errno = 0;
      const int result = wget_wch(stdscr, &value);
      // A terminal that is gone, or belongs to another job, fails every read
      // at once: waiting for the next would spin.
      if (result == ERR && errno == EIO)
        throw SessionEnded{kHangUpStatus};
      if (result == ERR)
        break;
      readSomething = true;
      const TerminalInput input = ReadTerminalInput(answers_, result == KEY_CODE_YES, value);
      switch (input.kind) {
        case TerminalInput::Kind::Interrupt:
          throw SessionEnded{130};
        case TerminalInput::Kind::Resize:
          repaintAll_ = true;
          break;
        case TerminalInput::Kind::Suspend:
          Suspend();
          break;
        case TerminalInput::Kind::Repaint:
          RepaintShown();
          break;
        case TerminalInput::Kind::Key:
          keys_.push_back(input.key);
          break;
        case TerminalInput::Kind::Ignored:
          break;
      }
    }
    EndIfSignalled();
    if (!readSomething && InputLost())
      throw SessionEnded{kHangUpStatus};
  }

  // As any full-screen program: the terminal goes back to the shell, the
  // process stops, and once continued the screen is drawn again in full.
  void Suspend() {
    curs_set(static_cast<int>(CursorShape::Normal));
    endwin();
    signals_->StopProcess();
    cursorShape_.reset();
    FollowWindowSize();
    RepaintShown();
  }

  // The window may have changed while the terminal belonged to the shell,
  // which got the SIGWINCH instead of this process.
  static void FollowWindowSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
      return;
    int height = 0;
    int width = 0;
    getmaxyx(stdscr, height, width);
    if (size.ws_row != height || size.ws_col != width)
      resizeterm(size.ws_row, size.ws_col);
  }

  void RepaintShown() {
    repaintAll_ = true;
    if (shown_) {
      const Screen screen = *shown_;
      Show(screen);
    }
  }

  void EndIfSignalled() const {
    if (const int status = signals_->PendingExitStatus(); status != 0)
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

  // True when any cell was drawn.
  bool ShowCells(const Screen& screen, bool underImage) {
    if (tooSmall_) {
      werase(stdscr);
      tooSmall_ = false;
    }
    bool drewCell = false;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const CellAppearance appearance = underImage ? AppearanceUnderImage(screen, row, column)
                                                     : AppearanceOf(screen, row, column);
        CellAppearance& drawn = drawn_[(row - 1) * kScreenColumns + (column - 1)];
        if (drawnValid_ && drawn == appearance)
          continue;
        DrawCell(row, column, appearance);
        drawn = appearance;
        drewCell = true;
      }
    }
    drawnValid_ = true;
    PlaceCursor(screen);
    return drewCell;
  }

  // The pixels of 80 x 25 cells when the terminal tells its cell size, else the
  // canvas with rows doubled.
  static std::pair<int, int> ImagePixels() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
        size.ws_xpixel > 0 && size.ws_ypixel > 0) {
      return {size.ws_xpixel / size.ws_col * kScreenColumns,
              size.ws_ypixel / size.ws_row * kScreenRows};
    }
    return {kCanvasImageWidth, kCanvasImageHeight};
  }

  void DrawCell(int row, int column, const CellAppearance& appearance) const {
    const attr_t attributes =
        (appearance.reverse ? A_REVERSE : A_NORMAL) | (appearance.dim ? A_DIM : A_NORMAL);
    if (!utf8_) {
      const NarrowGlyph narrow = NarrowGlyphFor(appearance.glyph);
      const chtype shown = narrow.symbol != LineSymbol::None
                               ? LineDrawingCharacter(narrow.symbol)
                               : static_cast<chtype>(static_cast<unsigned char>(narrow.ascii));
      mvwaddch(stdscr, row - 1, column - 1, shown | attributes);
      return;
    }
    wchar_t text[2] = {static_cast<wchar_t>(appearance.glyph), L'\0'};
    if (wcwidth(text[0]) != 1)
      text[0] = L'?';
    cchar_t cell{};
    setcchar(&cell, text, attributes, 0, nullptr);
    // Writing the bottom-right cell reports an error (the cursor cannot
    // advance) although the cell is drawn.
    mvwadd_wch(stdscr, row - 1, column - 1, &cell);
  }

  // The terminal's cursor stands where the console's does: a user types where
  // it blinks. In text mode it is always shown, as a block when the console
  // asks for one; over a graph only when asked for.
  void PlaceCursor(const Screen& screen) {
    const int row = std::clamp(screen.cursorRow(), 1, kScreenRows);
    const int column = std::clamp(screen.cursorColumn(), 1, kScreenColumns);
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
  std::unique_ptr<TerminalSignals> signals_;
  std::unique_ptr<PrinterDevice> printer_;
  SCREEN* terminal_ = nullptr;
  bool utf8_ = true;
  std::deque<KeyEvent> keys_;
  std::optional<Screen> shown_;
  std::array<CellAppearance, kScreenRows * kScreenColumns> drawn_{};
  bool drawnValid_ = false;
  bool repaintAll_ = false;
  bool tooSmall_ = false;
  int tooSmallWidth_ = 0;
  int tooSmallHeight_ = 0;
  std::optional<CursorShape> cursorShape_;
  CanvasOverlay overlay_{GraphicsProtocol::Braille};
  // When the graphics queries were sent, until the first graph is shown.
  std::optional<std::chrono::steady_clock::time_point> graphicsAsked_;
  GraphicsAnswerFilter answers_;
};

}  // namespace

bool StandardStreamsAreTerminals() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

Result<std::unique_ptr<Platform>> MakeTerminalPlatform(std::unique_ptr<PrinterDevice> printer,
                                                       GraphicsChoice graphics) {
  const bool utf8 = ChooseCharacterType();
  // Caught before the terminal library starts: it leaves a SIGTSTP that is
  // caught already alone, where it would otherwise ignore the signal during
  // every screen update, and a stop sent just then would be lost.
  auto signals = std::make_unique<TerminalSignals>();
  SCREEN* terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr)
    return Error{UnusableTerminalMessage()};
  set_term(terminal);
  if (!CanPlaceCursor()) {
    endwin();
    delscreen(terminal);
    return Error{UnusableTerminalMessage()};
  }
  return std::unique_ptr<Platform>(std::make_unique<TerminalPlatform>(
      std::move(signals), std::move(printer), graphics, terminal, utf8));
}

}  // namespace prepay
