#pragma once

#include "console/text_console.h"
#include "model/loan_plan.h"
#include "model/mortgage_insurance.h"
#include "model/recast.h"

namespace prepay {

struct InsuranceAndRecast {
  MortgageInsurance insurance;
  RecastTerms recast;
};

// Menu choice 12's screen: the home's price and appraisal, a refinance, the
// monthly premium, whether cancellation is asked for, and a recast's month
// and fee, each offered as held. Enter keeps a value, 0 clears it; a refused
// answer is told on row 24 and asked again. The recast month must fit the plan.
InsuranceAndRecast AskInsuranceAndRecast(TextConsole& console, const LoanPlan& plan);

// Below the questions: what the plan now gives, until a key.
void ShowInsuranceAndRecast(TextConsole& console, const LoanPlan& plan);

}  // namespace prepay
