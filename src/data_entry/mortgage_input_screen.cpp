/*
 * Draws the whole mortgage form: first the fixed labels from a table, then the held values at the
 * places LayoutOf gives. Label positions are kept here and value positions in the form's layout
 * table, so moving a row means changing both. It only draws; no typing is read and the terms are
 * not changed.
 */
#include "data_entry/mortgage_input_screen.h"

#include <type_traits>

#include "data_entry/mortgage_input_form.h"
#include "machine/screen/cp437.h"
#include "model/cents_display.h"

namespace prepay {
namespace {

struct Label {
  int row;
  int column;
  const char* text;
};

// A label must end before its value's shown column: "Month:" fills columns 35 to 40 of row 16, and
// the month is shown from column 41.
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

void DrawMortgageInputScreen(TextConsole& console, const LoanTerms& terms, double monthlyPayment) {
  console.ClearScreen();
  for (const Label& label : kLabels) {
    console.MoveCursor(label.row, label.column);
    console.PrintText(label.text, true);
  }

  // The type of the value, not the layout's FieldKind, picks the way it is printed. The choice is
  // made at compile time, so the print call that does not suit a type is never compiled for it.
  const auto show = [&console](FormField field, const auto& value) {
    const FormFieldLayout& layout = LayoutOf(field);
    console.MoveCursor(layout.field.row, layout.shownColumn);
    if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>) {
      console.PrintFree(value, layout.lineBreakWhenShown);
    } else {
      console.PrintText(value, layout.lineBreakWhenShown);
    }
  };
  show(FormField::OriginalBalance, terms.originalBalance);
  show(FormField::Term, terms.termMonths);
  show(FormField::InterestRate, terms.interestRate);
  show(FormField::MonthlyPayment, monthlyPayment);
  show(FormField::PaymentsMade, terms.paymentsMade);
  // What the stored balance means, in cents; the stored value itself is kept.
  show(FormField::OutstandingBalance, CentsFreeFormat(terms.outstandingBalance));
  show(FormField::Month, terms.entryMonth);
  show(FormField::Day, terms.entryDay);
  show(FormField::Year, terms.entryYear);
  // The terms hold UTF-8 text, which is converted to the screen's CP437 characters before
  // printing.
  show(FormField::ClientName, Utf8ToCp437(terms.clientName));
  show(FormField::StreetAddress, Utf8ToCp437(terms.streetAddress));
  show(FormField::ExtraPayment, terms.optionalExtraPayment);
  show(FormField::LumpSumAnswer, terms.lumpSumAnswer);
}

}  // namespace prepay
