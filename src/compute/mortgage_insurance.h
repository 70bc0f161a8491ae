#pragma once

#include <optional>
#include <string_view>

#include "model/due_date.h"
#include "model/loan_plan.h"
#include "model/loan_terms.h"
#include "model/mortgage_insurance.h"

namespace prepay {

// Private mortgage insurance as the Homeowners Protection Act of 1998 ends it
// (12 USC 4901-4902). Payment numbers count from the loan's first payment: the
// payments made and then the schedule month.

// The original value: the appraisal for a refinance, else the lesser of the
// price and the appraisal given (12 USC 4901(12)); none without either.
std::optional<double> OriginalValue(const MortgageInsurance& insurance);

// A balance reaches percent % of the value when 100 x balance <= percent x
// value, compared in whole cents.
bool BalanceReaches(double balance, double value, int percent);

// The law's dates on the initial schedule: the original balance paid with the
// level payment from payment 1 to the term by the cent rule of the roll-forward.
// None unless the insurance is modelled.
std::optional<InsuranceDates> InsuranceDatesOf(const LoanTerms& terms, double monthlyPayment);

// Where a plan's balances after each schedule month are kept.
using PlanBalance = double ScheduleRow::*;

// How the insurance ends in one plan of a schedule: with the least of the
// automatic and final terminations and, on request, the cancellations on the
// scheduled and on the plan's own balance. No premium after the plan's payoff.
InsuranceEnd InsuranceEndOf(const InsuranceDates& dates, double outstandingBalance,
                            const ScheduleTable& schedule, PlanBalance balance,
                            int16_t payoffMonth);

// Both plans of a built schedule; none when the insurance is not modelled.
std::optional<PlanInsurance> PlanInsuranceOf(const LoanPlan& plan);

// The first payment number after the payments made whose balance in the plan
// reaches 80 %, or the payments made when the outstanding balance already does.
int16_t ActualCancellation(const InsuranceDates& dates, double outstandingBalance,
                           const ScheduleTable& schedule, PlanBalance balance, int16_t payoffMonth);

// What a plan saves against the traditional plan: premiums, and the payments
// by which its insurance ends sooner.
double PremiumsSaved(const PlanInsurance& insurance, const InsuranceEnd& end);
int MonthsSooner(const PlanInsurance& insurance, const InsuranceEnd& end);

// "request_scheduled", "request_actual", "automatic", "midpoint".
std::string_view InsuranceEndRuleName(InsuranceEndRule rule);

// The due date of a payment number, counted from the next payment's date.
PaymentDate PaymentNumberDate(const LoanTerms& terms, int paymentNumber);
// Its calendar month.
CalendarMonth PaymentNumberMonth(const LoanTerms& terms, int paymentNumber);

}  // namespace prepay
