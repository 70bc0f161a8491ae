#pragma once

#include <optional>

#include "machine/base/result.h"
#include "model/loan_plan.h"
#include "model/loan_terms.h"
#include "model/recast.h"

namespace prepay {

// Builds the traditional plan (monthlyPayment every month) and the optional plan
// (monthlyPayment plus that month's entered extra) side by side from the terms'
// outstandingBalance in schedule month 1, until both are paid off. The plan holds
// the terms, the payment, every derived figure, the next-payment date from the
// entered date, and the extras actually paid: the entered table with the payoff
// month's entry cut to the whole-dollar extra the final payment needed.
//
// Rows 1..scheduleLength hold both plans; every row after it, in both the schedule
// and the date table, is zero. A month that pays a plan off, month 1 included,
// takes only what is owed, so no balance is ever negative for a non-negative
// outstandingBalance and both payoff months are always set (1..scheduleLength). A
// plan already paid off shows zero interest, payment and principal. With
// non-negative extras the optional plan ends no later than the traditional one and
// scheduleLength = traditionalPayoffMonth; negative extras can make it end later,
// and the schedule then runs on to its end. paymentsRemaining is left 0.
//
// The error: a plan is still owing after MaxScheduleMonths months (the payment does
// not cover the interest, or the balance is far above what the term pays off), or
// the balance, payment or rate is not a finite number.
Result<LoanPlan> ScheduleBuilder(const LoanTerms& terms, double monthlyPayment);

// The schedules with the optional plan's payment changed; the plan's
// monthlyPayment stays the one it started with, its recast holds the change.
Result<LoanPlan> ScheduleBuilder(const LoanTerms& terms, double monthlyPayment,
                                 const PaymentChange& change);

// The same, built into `plan`, which holds a plan built before (or a default
// one): only the rows of the one before beyond the new length are cleared, so a
// caller building many plans in turn (the comparison of strategies) does not
// clear whole tables for each. On the error the plan is left an empty one
// (scheduleLength 0, every row zero), its figures meaning nothing.
Status ScheduleBuilderInto(LoanPlan& plan, const LoanTerms& terms, double monthlyPayment,
                           const std::optional<PaymentChange>& change);

// The extra a month of the optional plan actually paid: the month table's
// amount, but in the payoff month what the final payment applied beyond that
// month's level payment (the recast one after a recast), to the cent (61.68,
// where the table holds the 62 it needed), and nothing after the payoff.
double ExtraPaid(const LoanPlan& plan, int month);

// Whether ScheduleBuilder would build a plan from these terms and payment. The
// input screen uses it to refuse an outstanding balance that the payment cannot
// pay off. With no negative extras only the traditional plan can fail.
bool SchedulePaysOffWithinCapacity(const LoanTerms& terms, double monthlyPayment);

}  // namespace prepay
