#pragma once

#include "model/loan_terms.h"

namespace prepay {

// The outstanding balance after the paymentsMade level payments from
// originalBalance with cent-rounded interest. No rounding beyond the interest,
// no final-payment rule, no floor at zero; with no payments made the balance is
// the original one.
double RolledForwardBalance(const LoanTerms& terms, double monthlyPayment);

}  // namespace prepay
