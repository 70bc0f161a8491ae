#pragma once

#include "compute/schedule_builder.h"
#include "model/mortgage_model.h"

namespace prepay {

// Where the outstanding balance comes from: replayed from the payments made,
// or as the user entered it.
enum class BalanceSource { RollForward, AsEntered };

// The whole loan computation on the entered values of the record and the
// month table of extras: solves the level payment, counts the payments
// remaining, rolls the balance forward when asked, and builds both schedules.
// ExceedsCapacity tells that a plan does not pay off within the tables.
BuildOutcome ComputeLoan(MortgageModel& model, BalanceSource balance);

// The level extra amount in every month of the term, in whole dollars
// (nearest, halves to even); the months after the term are left alone.
void SpreadExtraPayment(MortgageModel& model, double amount);

}  // namespace prepay
