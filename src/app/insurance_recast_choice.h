#pragma once

#include "app/run.h"

namespace prepay {

// Menu choice 12: the mortgage insurance and recast questions, the plan
// computed again with the answers, what it now gives, and the client file kept.
void MortgageInsuranceAndRecast(Run& run);

}  // namespace prepay
