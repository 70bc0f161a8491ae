#include "data_entry/lump_sum_grid.h"

#include <algorithm>
#include <string>

#include "compute/loan_rules.h"
#include "compute/refusal_messages.h"
#include "data_entry/field_editor.h"
#include "data_entry/lump_sum_grid_help.h"
#include "data_entry/message_line.h"
#include "data_entry/numeric_text.h"
#include "model/numeric.h"
#include "model/picture_formatter.h"

namespace prepay {
namespace {

constexpr int16_t kCellsPerPage = 96;
constexpr int16_t kMonthsPerColumn = 12;
// A cell runs up to the next one; typing stays inside it.
constexpr int kCellWidth = 8;

int16_t ColumnNumber(int16_t cell) {
  return static_cast<int16_t>((cell - 1) / kMonthsPerColumn + 1);
}
int CellRow(int16_t cell) {
  return cell - kMonthsPerColumn * (ColumnNumber(cell) - 1) + 6;
}
int CellColumn(int16_t cell) {
  return 8 * ColumnNumber(cell) + 3;
}

// One showing of the grid: the console, the terms it changes and the page.
class Grid {
 public:
  Grid(TextConsole& console, LoanTerms& terms)
      : console_(console),
        terms_(terms),
        termMonths_(terms.termMonths),
        monthOffset_(static_cast<int16_t>(1 - terms.entryMonth)) {}

  void Run();

 private:
  // How the cell editor hands back to the page loop.
  struct EditorExit {
    FieldEnd end = FieldEnd::Enter;
    // Up or Shift-TAB went before the first cell of a later page: the previous
    // page is shown with the cursor on that month.
    bool previousPage = false;
    int16_t cellOnPreviousPage = 1;
  };

  int ScheduleMonth(int16_t cell) const { return cell + pageOffset_ + monthOffset_; }
  bool IsValid(int16_t cell) const {
    const int month = ScheduleMonth(cell);
    return month >= 1 && month <= termMonths_;
  }
  // A page holds at least one month of the term when its first cell is not past it.
  bool PageHoldsTermMonths(int16_t pageOffset) const {
    return pageOffset + 1 + monthOffset_ <= termMonths_;
  }
  void DrawFrame();
  void DrawCell(int16_t cell);
  void DrawCells();
  int16_t NearestValidCell(int16_t cell) const;
  EditorExit RunCellEditor(int16_t startCell);

  TextConsole& console_;
  LoanTerms& terms_;
  const int16_t termMonths_;
  const int16_t monthOffset_;
  int16_t pageOffset_ = 0;
};

void Grid::DrawFrame() {
  console_.ClearScreen();
  console_.MoveCursor(2, 1);
  console_.PrintText("Enter lump sum payments in the month and year they are made.", true);
  console_.MoveCursor(20, 1);
  console_.PrintText("Use:    PgDn for next series of years    PgUp for previous series of years",
                     true);
  console_.PrintText("        \x18 to move up                     \x19 to move down", true);
  console_.PrintText("        TAB to move right                Shift-TAB to move left", true);
  console_.PrintText("        Ins to continue payment forward  END to stop making changes");

  const int16_t firstYear = static_cast<int16_t>(pageOffset_ / 12);
  for (int k = 0; k < 8; ++k) {
    console_.MoveCursor(5, 10 + 8 * k);
    console_.PrintFree(static_cast<int16_t>(terms_.entryYear + firstYear + k), true);
  }
  console_.MoveCursor(7, 1);
  for (int month = 1; month <= 12; ++month) console_.PrintText(MonthName(month), true);
}

// The amount through "####", or "----"; the rest of the cell is blanked so that
// nothing typed there stays beside the amount.
void Grid::DrawCell(int16_t cell) {
  console_.MoveCursor(CellRow(cell), CellColumn(cell));
  std::string text;
  if (IsValid(cell)) {
    text = Picture("####", terms_.extraPayments(ScheduleMonth(cell)));
    console_.PrintPictured(text);
  } else {
    text = "----";
    console_.PrintText(text);
  }
  console_.PrintSpaces(kCellWidth - static_cast<int>(text.size()));
}

void Grid::DrawCells() {
  for (int16_t cell = 1; cell <= kCellsPerPage; ++cell) DrawCell(cell);
}

// The nearest valid cell: forward out of the months before the next payment,
// backward out of the months after the term.
int16_t Grid::NearestValidCell(int16_t cell) const {
  const int first = 1 - pageOffset_ - monthOffset_;
  const int last = termMonths_ - pageOffset_ - monthOffset_;
  return static_cast<int16_t>(
      std::clamp<int>(cell, std::max(first, 1), std::min<int>(last, kCellsPerPage)));
}

Grid::EditorExit Grid::RunCellEditor(int16_t startCell) {
  int16_t cellIndex = startCell;
  for (;;) {
    cellIndex = NearestValidCell(cellIndex);
    const int month = ScheduleMonth(cellIndex);
    const int16_t column = static_cast<int16_t>(CellColumn(cellIndex));
    const FieldResult typed =
        FieldEditor(console_, {static_cast<int16_t>(CellRow(cellIndex)), column,
                               static_cast<int16_t>(column + kCellWidth - 1)});
    // Enter after a stored amount counts as a key that was acted on.
    bool acted = typed.end != FieldEnd::Enter;

    if (typed.text.empty() && !acted) {
      ++cellIndex;
      // Past the last cell the page starts over, as after Down on it.
      if (cellIndex > kCellsPerPage)
        return {};
      continue;
    }
    if (NumericTextCheck(typed.text)) {
      const double amount = NumericTextValue(typed.text);
      if (!WholeDollarsFit(amount)) {
        // The table holds 16-bit dollars: refused, and the cell shows what it holds.
        DrawCell(cellIndex);
        ShowMessage(console_, kLumpSumAmountRefused);
        continue;
      }
      terms_.extraPayments(month) = StoreInt16(amount);
      acted = true;
      DrawCell(cellIndex);
      ClearMessageLine(console_);
    }
    if (!acted)
      continue;

    switch (typed.end) {
      case FieldEnd::Tab:
        cellIndex += kMonthsPerColumn;
        break;
      case FieldEnd::ShiftTab:
        cellIndex -= kMonthsPerColumn;
        break;
      case FieldEnd::Down:
        ++cellIndex;
        break;
      case FieldEnd::Up:
        --cellIndex;
        break;
      case FieldEnd::Home:
        cellIndex = 1;
        break;
      case FieldEnd::Insert: {
        const int16_t amount = terms_.extraPayments(month);
        for (int later = month + 1; later <= termMonths_; ++later)
          terms_.extraPayments(later) = amount;
        DrawCells();
        break;
      }
      default:
        break;
    }

    const bool leavesPage = typed.end == FieldEnd::End || typed.end == FieldEnd::PageUp ||
                            typed.end == FieldEnd::PageDown;
    if (leavesPage || cellIndex > kCellsPerPage)
      return {typed.end};
    if (cellIndex < 1 && pageOffset_ > 0)
      return {typed.end, true, static_cast<int16_t>(cellIndex + kCellsPerPage)};
  }
}

void Grid::Run() {
  const TextConsole::HelpScope help(console_, kLumpSumGridHelp);
  console_.ClearScreen();
  pageOffset_ = 0;
  console_.LeaveGraphicsMode();

  int16_t startCell = 1;
  for (;;) {
    DrawFrame();
    DrawCells();
    const EditorExit exit = RunCellEditor(startCell);
    startCell = 1;
    if (exit.previousPage) {
      pageOffset_ = static_cast<int16_t>(pageOffset_ - kCellsPerPage);
      startCell = exit.cellOnPreviousPage;
      continue;
    }
    if (exit.end == FieldEnd::PageUp) {
      pageOffset_ = static_cast<int16_t>(std::max(0, pageOffset_ - kCellsPerPage));
    } else if (exit.end == FieldEnd::PageDown) {
      // Only to a page that holds months of the term, so the cursor always has a cell.
      const int16_t next = static_cast<int16_t>(pageOffset_ + kCellsPerPage);
      if (PageHoldsTermMonths(next))
        pageOffset_ = next;
    }
    if (exit.end == FieldEnd::End)
      break;
  }
  console_.screen().SetCursorVisible(false);
  console_.EnterGraphicsMode();
}

}  // namespace

void LumpSumGrid(TextConsole& console, LoanTerms& terms) {
  Grid(console, terms).Run();
}

}  // namespace prepay
