#pragma once

#include "model/mortgage_model.h"

namespace prepay {

enum class BuildOutcome { Built, ExceedsCapacity };

// Builds the traditional plan (monthlyPayment every month) and the optional plan
// (monthlyPayment plus that month's ExtraPaymentTable entry) side by side from
// outstandingBalance in schedule month 1, until both are paid off, and sets every
// derived field of the record, the next-payment date from the entry fields, and the
// payoff month's entry of ExtraPaymentTable (the whole-dollar extra actually needed).
//
// Built: rows 1..scheduleLength hold both plans; every row after it, in both the
// schedule and the date table, is zero, so nothing of an earlier loan shows through.
// A month that pays a plan off, month 1 included, takes only what is owed, so no
// balance is ever negative for a non-negative outstandingBalance and both payoff
// months are always set (1..scheduleLength). A plan already paid off shows zero
// interest, payment and principal. With non-negative extras the optional plan ends
// no later than the traditional one and scheduleLength = traditionalPayoffMonth;
// negative extras can make it end later, and the schedule then runs on to its end.
//
// ExceedsCapacity: a plan is still owing after MaxScheduleMonths months (the
// payment does not cover the interest, or the balance is far above what the term
// pays off), or the balance, payment or rate is not a finite number. The model then
// holds no schedule: scheduleLength, both payoff months and every derived amount
// are 0 and every row of the schedule and date tables is zero, while the entered
// values, the next-payment date and ExtraPaymentTable are left as they were. The
// caller refuses the entry.
BuildOutcome ScheduleBuilder(MortgageModel& model);

// Whether ScheduleBuilder would return Built for the model as it stands, without
// changing it: both plans pay off within MaxScheduleMonths with the current
// outstandingBalance, monthlyPayment, interestRate and ExtraPaymentTable. The input
// screen uses it to refuse an outstanding balance that the payment cannot pay off.
// With no negative entries in ExtraPaymentTable only the traditional plan can fail.
bool SchedulePaysOffWithinCapacity(const MortgageModel& model);

}  // namespace prepay
