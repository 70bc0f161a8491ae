#include "console/printer_status.h"

#include <array>
#include <optional>

#include "machine/base/short_text.h"

namespace prepay {
namespace {

// A shortened target keeps this much, so it can still be recognised.
constexpr std::size_t kShortestTarget = 12;
// A command that ends within this time leaves no line on the screen.
constexpr int kQuietWaitMilliseconds = 200;
constexpr std::string_view kKeyHint = " (press a key)";

double SecondsSince(double start, double now) {
  return now >= start ? now - start : now + 86400.0 - start;
}

// Row 24 as it stood, put back when the line is no longer needed.
class BottomLine {
 public:
  explicit BottomLine(TextConsole& console)
      : console_(console), row_(console.cursorRow()), column_(console.cursorColumn()) {
    for (int column = 1; column <= kScreenColumns; ++column)
      saved_[column - 1] = console.screen().At(kScreenRows - 1, column);
  }
  ~BottomLine() {
    for (int column = 1; column <= kScreenColumns; ++column)
      console_.screen().At(kScreenRows - 1, column) = saved_[column - 1];
    console_.MoveCursor(row_, std::min(column_, kScreenColumns));
  }
  BottomLine(const BottomLine&) = delete;
  BottomLine& operator=(const BottomLine&) = delete;

  void Show(const std::string& text) {
    console_.MoveCursor(kScreenRows - 1, 1);
    console_.PrintSpaces(kScreenColumns - 2);
    console_.MoveCursor(kScreenRows - 1, 1);
    console_.PrintPictured(text);
  }

 private:
  TextConsole& console_;
  int row_;
  int column_;
  std::array<Cell, kScreenColumns> saved_{};
};

}  // namespace

std::string FitPrinterLine(const std::string& target, const std::string& rest,
                           std::string_view hint, std::size_t width) {
  const std::string prefix = "Printer ";
  const std::size_t fixed = prefix.size() + hint.size();
  std::string shownTarget = target;
  std::string shownRest = rest;
  if (fixed + shownTarget.size() + shownRest.size() > width) {
    const std::size_t room =
        width > fixed + shownRest.size() ? width - fixed - shownRest.size() : 0;
    shownTarget = ShortenMiddle(target, std::max(room, std::min(target.size(), kShortestTarget)));
  }
  if (fixed + shownTarget.size() + shownRest.size() > width) {
    const std::size_t room =
        width > fixed + shownTarget.size() ? width - fixed - shownTarget.size() : 0;
    shownRest = ShortenMiddle(rest, room);
  }
  return prefix + shownTarget + shownRest + std::string(hint);
}

void ShowPrinterProblem(TextConsole& console, PrinterDevice& printer) {
  printer.Pump();
  std::optional<PrinterProblem> problem = printer.TakeProblem();
  if (!problem)
    return;
  BottomLine line(console);
  for (; problem; problem = printer.TakeProblem()) {
    line.Show(
        FitPrinterLine(problem->target, " " + problem->what + ": " + problem->reason, kKeyHint));
    console.WaitForKey();
  }
}

void AwaitPrinter(TextConsole& console, PrinterDevice& printer) {
  printer.WaitWhileBusy(kQuietWaitMilliseconds);
  if (printer.Busy()) {
    BottomLine line(console);
    line.Show(FitPrinterLine(printer.target(), " is still printing", " (press a key to go on)"));
    while (printer.Busy() && !console.PollKey()) console.Idle();
  }
  ShowPrinterProblem(console, printer);
}

void FinishPrinting(TextConsole& console, PrinterDevice& printer) {
  printer.WaitWhileBusy(kQuietWaitMilliseconds);
  if (printer.Busy()) {
    BottomLine line(console);
    line.Show(
        FitPrinterLine(printer.target(), " is still printing", ": waiting up to 5 seconds to end"));
    const double start = console.ReadClock();
    for (double waited = 0.0;
         printer.Busy() &&
         (waited = SecondsSince(start, console.ReadClock())) < kExitPrintingWaitSeconds;) {
      (void)console.PollKey();  // keys typed now are not for anything
      console.IdleFor(kExitPrintingWaitSeconds - waited);
    }
    printer.StopCommands();
  }
  ShowPrinterProblem(console, printer);
}

}  // namespace prepay
