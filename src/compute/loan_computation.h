#pragma once

#include "compute/schedule_builder.h"
#include "model/mortgage_model.h"

namespace prepay {

// Where the outstanding balance comes from: replayed from the payments made,
// or as the user entered it.
enum class BalanceSource { RollForward, AsEntered };

// The whole loan computation on the entered values of the record and the
// month table of extras (as entered: a cut left by an earlier build is undone): solves the level
// payment, counts the payments remaining, rolls the balance forward when asked, and builds both
// schedules. ExceedsCapacity tells that a plan does not pay off within the tables.
BuildOutcome ComputeLoan(MortgageModel& model, BalanceSource balance);

// The level extra amount in every month of the term, in whole dollars
// (nearest, halves to even); the months after the term are left alone.
void SpreadExtraPayment(MortgageModel& model, double amount);

// A level extra amount as the input screen takes it: above 0 it is spread over
// the term, 0 empties the table (no extra payments at all), and below 0 the
// table is left as it is.
void ApplyExtraPayment(MortgageModel& model, double amount);

// The month table as entered: a built schedule cuts the payoff month's entry
// to what the final payment needed; this puts the entered amount back.
ExtraPaymentTable EnteredExtraPayments(const MortgageModel& model);
// The same on the model itself, once, before the table is edited again:
// editing the cut amount would otherwise move the payoff month.
void RestoreEnteredExtraPayments(MortgageModel& model);

}  // namespace prepay
