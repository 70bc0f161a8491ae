#pragma once

#include "model/mortgage_model.h"

namespace prepay {

// Replays the paymentsMade level payments from originalBalance with cent-rounded
// interest and sets outstandingBalance. No rounding beyond the interest, no
// final-payment rule, no floor at zero; with no payments made the balance is the
// original one.
void BalanceRollForward(MortgageRecord& record);

// The balance BalanceRollForward would set, leaving the record as it is.
double RolledForwardBalance(const MortgageRecord& record);

}  // namespace prepay
