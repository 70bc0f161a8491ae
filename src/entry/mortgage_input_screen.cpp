/*
 * Clears the console and paints a form on it from the model's current record, which it only reads.
 * The fixed labels go down first from a table, then each value is written at its own position
 * beside its label. The cursor is moved before each piece of text, so nothing depends on where the
 * previous one ended.
 */
#include "entry/mortgage_input_screen.h"

#include "shell/run.h"

namespace prepay {
namespace {

struct Label {
  int row;
  int column;
  const char* text;
};

// Positions here pair with the value positions in the drawing function, so move both together.
// "Month:" fills columns 35 to 40 and its value starts at 41; "Year:" fills 53 to 57 and its value
// starts at 58.
constexpr Label kLabels[] = {
    {1, 8, "Mortgage Input Screen--Enter New Values or Change Existing Values"},
    {2, 18, "Press TAB or ENTER to get to next value"},
    {4, 10, "Original Mortgage Balance:"},
    {6, 10, "Term of Loan (months):"},
    {8, 10, "Interest Rate (%):"},
    {10, 10, "Monthly Payment:"},
    {12, 10, "Number of Payments Made:"},
    {14, 10, "Outstanding Balance:"},
    {16, 10, "Date of Next Payment:"},
    {16, 35, "Month:"},
    {16, 45, "Day:"},
    {16, 53, "Year:"},
    {18, 10, "Client's Name:"},
    {20, 10, "Street Address:"},
    {22, 10, "Optional Additional Payment:"},
    {23, 10, "Lump Sum Payments: (Y - N):"},
};

}  // namespace

void DrawMortgageInputScreen(Run& run) {
  TextConsole& console = run.console;
  const MortgageRecord& record = run.model.record;
  console.ClearScreen();
  for (const Label& label : kLabels) {
    console.MoveCursor(label.row, label.column);
    console.PrintText(label.text, true);
  }

  // Generic in the value type, so whole numbers and amounts share one path to PrintFree.
  const auto number = [&console](int row, int column, auto value, bool lineBreak = false) {
    console.MoveCursor(row, column);
    console.PrintFree(value, lineBreak);
  };
  const auto text = [&console](int row, int column, const std::string& value,
                               bool lineBreak = false) {
    console.MoveCursor(row, column);
    console.PrintText(value, lineBreak);
  };
  number(4, 49, record.originalBalance);
  number(6, 49, record.termMonths);
  number(8, 49, record.interestRate);
  number(10, 49, record.monthlyPayment);
  number(12, 49, record.paymentsMade);
  number(14, 49, record.outstandingBalance);
  number(16, 41, record.entryMonth);
  number(16, 49, record.entryDay);
  number(16, 58, record.entryYear);
  text(18, 30, record.clientName);
  text(20, 30, record.streetAddress);
  number(22, 49, record.optionalExtraPayment, true);
  text(23, 49, record.lumpSumAnswer, true);
}

}  // namespace prepay
