#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/due_date.h"
#include "model/loan_plan.h"
#include "model/loan_terms.h"

namespace prepay {

// The schedule month of a calendar month, counted from the next payment's
// month (1 = the next payment; 0 and below before it).
int ScheduleMonthOf(const LoanTerms& terms, const CalendarMonth& month);

enum class RecastCheck { Accepted, OutsidePlan, AfterPayoff, NoMonthLeft };
// Whether the plan can be recast after the payment of this month: a payment
// month of the term, before the plan's payoff, leaving at least one month of
// the term after it.
RecastCheck CheckRecast(const LoanPlan& plan, const CalendarMonth& month);
// Why a month is refused, after its name: "is outside the plan", ...
std::string_view RecastRefusal(RecastCheck check);

// Whether the plan still reaches its recast month, if it has one: a loan
// entered again or another plan taken may pay off before it, and a month kept
// then would be refused when the client file is read again.
bool RecastFits(const LoanPlan& plan);
// The terms without their recast month (and so without a recast taken), and
// what the adviser is told of it on the message line: "Recast month June 2049
// is outside the plan now: dropped".
std::string DropRecastMonth(LoanTerms& terms);

// The months of the term after the recast month: the term less the payments
// made and the recast month's schedule month.
int RecastMonthsLeft(const LoanTerms& terms, int recastMonth);

// The level payment the payment solver gives the balance owed after the
// recast month over the months left, at the note rate.
double RecastPayment(const LoanTerms& terms, double balanceAfter, int recastMonth);

// The months the drop in the payment takes to repay the fee, rounded up; none
// when the payment does not drop.
std::optional<int16_t> FeePaybackMonths(double fee, double paymentDrop);

}  // namespace prepay
