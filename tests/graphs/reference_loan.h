#pragma once

#include <cstdint>

#include "model/mortgage_model.h"
#include "support/loan.h"

namespace prepay::testing {

// The loan the graphs are checked on: 100,000.00 over 360 months at 10 %, next
// payment 12/15/1995, with the given extra every month.
inline MortgageModel ReferenceLoan(int16_t extra) {
  MortgageModel model;
  EnterLoan(model, {.extra = extra});
  return model;
}

}  // namespace prepay::testing
