#pragma once

#include "console/text_console.h"
#include "model/loan_plan.h"
#include "model/loan_terms.h"

namespace prepay {

// The mortgage input sequence: the input screen, its thirteen fields in order
// (the payment is solved once the rate is accepted and the balance rolled
// forward once the payments made are), the extra amount spread over the
// months of the term, the lump-sum grid when the answer is Y, and finally the
// schedules. Edits the terms, starting from them and from the payment and
// next-payment date of the plan held; an empty entry keeps a value. Replaces
// the plan held with the plan of the terms accepted, moved into it rather than
// returned beside it. Leaves the console in graphics mode.
void EnterNewData(TextConsole& console, LoanTerms& terms, LoanPlan& plan);

}  // namespace prepay
