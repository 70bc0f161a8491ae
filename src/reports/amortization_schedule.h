#pragma once

#include "shell/run.h"

namespace prepay {

// Menu option 9: asks "Enter O or T:" until the answer is O or T (either case),
// sets run.planName to "Optional" or "Traditional", then asks for the report
// destination and writes the schedule.
void ChooseAmortizationPlan(Run& run);

// The amortization of the plan named by run.planName ("Traditional", otherwise
// the optional plan): one row per month with payment, principal, interest, new
// balance and due date, an annual-total line at each change of year and a grand
// total. Written to the report channel.
void AmortizationSchedule(Run& run);

}  // namespace prepay
