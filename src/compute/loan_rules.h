#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/base/result.h"
#include "model/due_date.h"
#include "model/loan_plan.h"
#include "model/loan_terms.h"
#include "model/numeric.h"

namespace prepay {

// Every limit a loan's values must meet, once. The input screen, the grid, the
// summary's question, the client file and the export's options all ask these,
// so a value read from a file or given as an option passes the same limits as
// the same value typed.

// A limit as the messages and help pages write it: a whole number as its
// digits (20, 480), any other in its shortest form (4.5). Every message that
// states a limit builds it from the constant here, so a limit changes in one line.
std::string LimitText(double limit);

// The longest term the grid and the tables take with room for the schedule's
// extra final month.
inline constexpr int16_t kLongestTerm = 480;
inline constexpr double kLowestInterestRate = 1;
inline constexpr double kHighestInterestRate = 20;
// The years a payment date may carry: every date of the longest schedule
// (MaxScheduleMonths, 50 years) must still have four digits.
inline constexpr int16_t kFirstPaymentYear = 1;
inline constexpr int16_t kLastPaymentYear = 9999 - MaxScheduleMonths / 12;
// The name and address fields run from column 30 to column 80.
inline constexpr int kLongestNameText = 51;

// The largest balance taken, original or outstanding. Below it every figure of
// a plan stays exact: a payment in cents, times the half-payments of 480 months
// of the biweekly strategy, stays far inside 64 bits, and every total of the
// longest plan keeps its cents in a double.
inline constexpr double kLargestBalance = 1'000'000'000;
enum class BalanceCheck { Accepted, NotAboveZero, AboveLargest };
BalanceCheck CheckBalance(double value);

// A loan needs something borrowed: the payment is solved from it.
bool OriginalBalanceAccepted(double value);
bool TermAccepted(double value);
bool InterestRateAccepted(double rate);
// Whether the level payment solved for the terms pays the original balance off
// within the tables: more than the first month's interest (a tiny balance solves
// to 0), and not so little more that the cents it was rounded to run out of time.
bool LevelPaymentRepays(const LoanTerms& terms, double monthlyPayment);

enum class PaymentsMadeCheck { Accepted, AboveTerm, BelowZero };
PaymentsMadeCheck CheckPaymentsMade(double value, int16_t termMonths);

// Something must still be owed for a plan to be made.
bool OutstandingBalanceAccepted(double value);
// Whether the level payment alone pays this balance off within the tables; the
// extra amounts are decided later.
bool LevelPaymentPaysOff(const LoanTerms& terms, double monthlyPayment, double outstandingBalance);

bool MonthAccepted(int16_t month);
// Not compared with the month's length: the due day repeats every month.
bool DayAccepted(int16_t day);
// The year a typed year stands for (two digits name the 1900s or 2000s), or
// nothing when it lies outside the years a date may carry.
std::optional<int16_t> AcceptedYear(double typed);
// A year written out in full, as a client file gives it: no two-digit rule.
bool PaymentYearAccepted(int year);

// A name or address that fits its field, in letters of the screen.
bool NameTextFits(std::string_view utf8);

// Every month of the table holds whole dollars in 16 bits: the level amount
// and each lump sum alike.
bool WholeDollarsFit(double amount);

// The whole dollars a level extra amount puts in each month of the term: none
// for 0 or less (a level amount below 0 leaves the table as it is).
int16_t LevelExtraDollars(double amount);

// A month of the term whose entered extra differs from the level amount.
struct LumpSum {
  int month = 0;  // schedule month, 1 = the next payment
  int16_t amount = 0;
};
// The level extra amount in every month of the term, in whole dollars
// (nearest, halves to even); the months after the term are left alone.
void SpreadExtraPayment(LoanTerms& terms, double amount);
// A level extra amount as the input screen takes it: above 0 it is spread over
// the term, 0 empties the table (no extra payments at all), and below 0 the
// table is left as it is.
void ApplyExtraPayment(LoanTerms& terms, double amount);
// Empties the months after the term, as a shortened term needs: no grid shows
// them and no client file holds them, so none may stay in force.
void ClearExtrasAfterTerm(LoanTerms& terms);

// A level extra amount typed over an earlier one. Above 0 the months of the
// term that held the earlier level (and those past the term the table was
// entered for) take the new amount, while the lump sums keep theirs; 0 and
// below act as ApplyExtraPayment. Stores the amount; gives how many lump-sum
// months kept their amounts.
int ChangeExtraPayment(LoanTerms& terms, double amount, int16_t tableTermMonths);

// The lump sums of a month table as entered, in month order: what the client
// file saves and the JSON export lists.
std::vector<LumpSum> LumpSums(const ExtraPaymentTable& entered, double levelAmount,
                              int16_t termMonths);

// The rate the client could invest at, in percent a year, from the lowest to
// the highest: strictly between the single-precision values of 0.001 below and
// above them, as the summary's question takes it.
inline constexpr float kLowestInvestmentRate = 0;
inline constexpr float kHighestInvestmentRate = 25;
inline constexpr double kInvestmentRateBelow = Single(kLowestInvestmentRate - 0.001f);
inline constexpr double kInvestmentRateAbove = Single(kHighestInvestmentRate + 0.001f);
static_assert(kInvestmentRateBelow == Single(-0.001f) && kInvestmentRateAbove == Single(25.001f));
bool InvestmentRateAccepted(double rate);

// The goals of the comparison of payment strategies.
// The calendar month of the 13th payment.
bool ThirteenthMonthAccepted(double month);
// The month to be mortgage-free by: a calendar month, and a year as a payment
// date's year is taken; nothing when either is refused.
std::optional<CalendarMonth> AcceptedTargetPayoff(double month, double typedYear);
// Dollars of interest to save: above 0, and no more than any loan can charge.
inline constexpr double kLargestTargetSaving = 99999999;
bool TargetSavingAccepted(double dollars);

// Mortgage insurance and a recast, in dollars: a home's price or appraisal and
// the monthly premium above 0, a recast fee from 0; each no more than its limit.
inline constexpr double kLargestHomeValue = 99999999;
inline constexpr double kLargestMonthlyPremium = 99999;
inline constexpr double kLargestRecastFee = 99999;
bool HomeValueAccepted(double dollars);
bool MonthlyPremiumAccepted(double dollars);
bool RecastFeeAccepted(double dollars);

enum class PlanCheck { Accepted, ExceedsCapacity, PaysOffLater };
// Whether the schedules can be built from the terms and their month table, and
// the optional plan ends no later than the traditional one.
PlanCheck CheckPlan(const LoanTerms& terms);
// The plan CheckPlan judges, ComputeLoan of the terms without a recast taken,
// or why it is refused.
Result<std::unique_ptr<LoanPlan>, PlanCheck> CheckedPlan(const LoanTerms& terms);

}  // namespace prepay
