#pragma once

#include <optional>

#include "model/loan_terms.h"

namespace prepay {

// Solves the level monthly payment, a whole number of cents, that brings
// originalBalance to zero after termMonths months of cent-rounded interest at
// interestRate, by five simulations of the whole term.
//
// The payment is always finite; a balance of 0 is paid with 0. Loans without a
// payment to solve get none: a term below one month, or a balance or rate that
// is not a finite number. A trial that would divide by zero (two equal trials, a flat slope)
// keeps the trial it has, which is then already exact.
std::optional<double> LevelPayment(const LoanTerms& terms);

}  // namespace prepay
