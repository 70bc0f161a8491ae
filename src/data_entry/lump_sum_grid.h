#pragma once

#include "console/text_console.h"
#include "model/loan_terms.h"

namespace prepay {

// The month-by-month grid of extra payments: eight years of twelve months to a
// page, each cell the whole dollars ExtraPaymentTable holds for that schedule
// month ("----" before the next payment and after the term). Amounts typed are
// stored at once; the navigation keys move between cells and pages, Ins copies
// a cell's amount into every later month of the term, End leaves the grid.
// The first column is January of the year of the next payment (entryMonth,
// entryYear). Leaves the console in graphics mode.
void LumpSumGrid(TextConsole& console, LoanTerms& terms);

}  // namespace prepay
