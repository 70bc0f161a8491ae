#pragma once

#include "model/mortgage_model.h"
#include "shell/text_console.h"

namespace prepay {

// The mortgage input sequence: the input screen, its thirteen fields in order
// (the payment is solved once the rate is accepted and the balance rolled
// forward once the payments made are), the extra amount spread over the
// months of the term, the lump-sum grid when the answer is Y, and finally the
// schedules. Starts from the values held; an empty entry keeps a value.
// Leaves the console in graphics mode.
void EnterNewData(TextConsole& console, MortgageModel& model);

}  // namespace prepay
