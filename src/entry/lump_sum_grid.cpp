#include "entry/lump_sum_grid.h"

#include <algorithm>
#include <string>

#include "entry/field_editor.h"
#include "entry/message_line.h"
#include "entry/numeric_text.h"
#include "model/numeric.h"
#include "shell/picture_formatter.h"
#include "shell/run.h"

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

int ScheduleMonth(const Run& run, int16_t cell) {
  return cell + run.entry.gridPageOffset + run.entry.gridMonthOffset;
}

bool IsValid(const Run& run, int16_t cell) {
  const int month = ScheduleMonth(run, cell);
  return month >= 1 && month <= run.model.record.termMonths;
}

// A page holds at least one month of the term when its first cell is not past it.
bool PageHoldsTermMonths(const Run& run, int16_t pageOffset) {
  return pageOffset + 1 + run.entry.gridMonthOffset <= run.model.record.termMonths;
}

void DrawFrame(Run& run) {
  TextConsole& console = run.console;
  EntryState& entry = run.entry;
  console.ClearScreen();
  console.MoveCursor(2, 1);
  console.PrintText("Enter lump sum payments in the month and year they are made.", true);
  console.MoveCursor(20, 1);
  console.PrintText("Use:    PgDn for next series of years    PgUp for previous series of years",
                    true);
  console.PrintText("        \x18 to move up                     \x19 to move down", true);
  console.PrintText("        TAB to move right                Shift-TAB to move left", true);
  console.PrintText("        Ins to continue payment forward  END to stop making changes");

  entry.gridFirstYear = static_cast<int16_t>(entry.gridPageOffset / 12);
  for (int k = 0; k < 8; ++k) {
    console.MoveCursor(5, 10 + 8 * k);
    console.PrintFree(
        static_cast<int16_t>(run.model.record.nextPaymentYear + entry.gridFirstYear + k), true);
  }
  console.MoveCursor(7, 1);
  for (int month = 1; month <= 12; ++month) console.PrintText(MonthName(month), true);
}

// The amount through "####", or "----"; the rest of the cell is blanked so that
// nothing typed there stays beside the amount.
void DrawCell(Run& run, int16_t cell) {
  TextConsole& console = run.console;
  console.MoveCursor(CellRow(cell), CellColumn(cell));
  std::string text;
  if (IsValid(run, cell)) {
    text = Picture("####", run.model.extraPayments(ScheduleMonth(run, cell)));
    console.PrintPictured(text);
  } else {
    text = "----";
    console.PrintText(text);
  }
  console.PrintSpaces(kCellWidth - static_cast<int>(text.size()));
}

void DrawCells(Run& run) {
  for (int16_t cell = 1; cell <= kCellsPerPage; ++cell) DrawCell(run, cell);
}

// The nearest valid cell: forward out of the months before the next payment,
// backward out of the months after the term.
int16_t NearestValidCell(const Run& run, int16_t cell) {
  const int first = 1 - run.entry.gridPageOffset - run.entry.gridMonthOffset;
  const int last =
      run.model.record.termMonths - run.entry.gridPageOffset - run.entry.gridMonthOffset;
  return static_cast<int16_t>(
      std::clamp<int>(cell, std::max(first, 1), std::min<int>(last, kCellsPerPage)));
}

int FlagCount(const NavigationKeys& keys) {
  return keys.endKey + keys.homeKey + keys.pageUpKey + keys.pageDownKey + keys.tabKey +
         keys.shiftTabKey + keys.upKey + keys.downKey + keys.insKey;
}

// How the cell editor hands back to the grid driver.
struct EditorExit {
  // Up or Shift-TAB went before the first cell of a later page: the previous
  // page is shown with the cursor on that month.
  bool previousPage = false;
  int16_t cellOnPreviousPage = 1;
};

EditorExit RunCellEditor(Run& run, int16_t startCell) {
  EntryState& entry = run.entry;
  const int16_t termMonths = run.model.record.termMonths;
  entry.cellIndex = startCell;
  for (;;) {
    entry.cellIndex = NearestValidCell(run, entry.cellIndex);
    const int month = ScheduleMonth(run, entry.cellIndex);
    entry.fieldRow = static_cast<int16_t>(CellRow(entry.cellIndex));
    entry.fieldColumn = static_cast<int16_t>(CellColumn(entry.cellIndex));
    FieldEditor(run, static_cast<int16_t>(entry.fieldColumn + kCellWidth - 1));
    NumericTextCheck(run);
    int flags = FlagCount(entry.keys);

    if (entry.fieldText.empty() && flags == 0) {
      ++entry.cellIndex;
      // Past the last cell the page starts over, as after Down on it.
      if (entry.cellIndex > kCellsPerPage)
        return {};
      continue;
    }
    if (entry.isNumeric == 1) {
      const double amount = NumericTextValue(entry.fieldText);
      if (!FitsInt16(amount)) {
        // The table holds 16-bit dollars: refused, and the cell shows what it holds.
        DrawCell(run, entry.cellIndex);
        ShowMessage(run.console, "Enter an amount between -32768 and 32767");
        continue;
      }
      run.model.extraPayments(month) = StoreInt16(amount);
      flags = 1;
      DrawCell(run, entry.cellIndex);
      ClearMessageLine(run.console);
    }
    if (flags == 0)
      continue;

    const NavigationKeys& keys = entry.keys;
    if (keys.tabKey)
      entry.cellIndex += kMonthsPerColumn;
    if (keys.shiftTabKey)
      entry.cellIndex -= kMonthsPerColumn;
    if (keys.downKey)
      ++entry.cellIndex;
    if (keys.upKey)
      --entry.cellIndex;
    if (keys.homeKey)
      entry.cellIndex = 1;
    if (keys.insKey) {
      const int16_t amount = run.model.extraPayments(month);
      for (int later = month + 1; later <= termMonths; ++later)
        run.model.extraPayments(later) = amount;
      DrawCells(run);
    }

    if (keys.endKey || keys.pageUpKey || keys.pageDownKey || entry.cellIndex > kCellsPerPage) {
      return {};
    }
    if (entry.cellIndex < 1 && entry.gridPageOffset > 0) {
      return {true, static_cast<int16_t>(entry.cellIndex + kCellsPerPage)};
    }
  }
}

}  // namespace

void LumpSumGrid(Run& run) {
  TextConsole& console = run.console;
  EntryState& entry = run.entry;
  console.ClearScreen();
  entry.gridPageOffset = 0;
  console.LeaveGraphicsMode();

  int16_t startCell = 1;
  for (;;) {
    DrawFrame(run);
    DrawCells(run);
    const EditorExit exit = RunCellEditor(run, startCell);
    startCell = 1;
    if (exit.previousPage) {
      entry.gridPageOffset = static_cast<int16_t>(entry.gridPageOffset - kCellsPerPage);
      startCell = exit.cellOnPreviousPage;
      continue;
    }
    if (entry.keys.pageUpKey) {
      entry.gridPageOffset =
          static_cast<int16_t>(std::max(0, entry.gridPageOffset - kCellsPerPage));
    } else if (entry.keys.pageDownKey) {
      // Only to a page that holds months of the term, so the cursor always has a cell.
      const int16_t next = static_cast<int16_t>(entry.gridPageOffset + kCellsPerPage);
      if (PageHoldsTermMonths(run, next))
        entry.gridPageOffset = next;
    }
    if (entry.keys.endKey)
      break;
  }
  console.screen().SetCursorVisible(false);
  console.EnterGraphicsMode();
}

}  // namespace prepay
