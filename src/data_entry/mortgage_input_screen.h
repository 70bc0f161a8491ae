#pragma once

#include "console/text_console.h"
#include "model/loan_terms.h"

namespace prepay {

// The input screen's form: the cleared screen, every label, and beside each
// the value held now, and the level payment solved from them.
void DrawMortgageInputScreen(TextConsole& console, const LoanTerms& terms, double monthlyPayment);

}  // namespace prepay
