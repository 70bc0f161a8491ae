#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/mortgage_model.h"

namespace prepay {

// What the input screen accepts, value by value. The screen and the client
// file both ask these, so a value read from a file passes the same limits as
// the same value typed.

// The longest term the grid and the tables take with room for the schedule's
// extra final month.
inline constexpr int16_t kLongestTerm = 480;
inline constexpr double kLowestInterestRate = 4;
inline constexpr double kHighestInterestRate = 20;
// The years a payment date may carry: every date of the longest schedule
// (MaxScheduleMonths, 50 years) must still have four digits.
inline constexpr int16_t kFirstPaymentYear = 1;
inline constexpr int16_t kLastPaymentYear = 9999 - MaxScheduleMonths / 12;
// The name and address fields run from column 30 to column 80.
inline constexpr int kLongestNameText = 51;

// A loan needs something borrowed: the payment is solved from it.
bool OriginalBalanceAccepted(double value);
bool TermAccepted(double value);
bool InterestRateAccepted(double rate);
// Whether the level payment just solved pays the original balance off within
// the tables: more than the first month's interest (a tiny balance solves to
// 0), and not so little more that the cents it was rounded to run out of time.
bool LevelPaymentRepays(const MortgageRecord& record);

enum class PaymentsMadeCheck { Accepted, AboveTerm, BelowZero };
PaymentsMadeCheck CheckPaymentsMade(double value, int16_t termMonths);

// Something must still be owed for a plan to be made.
bool OutstandingBalanceAccepted(double value);
// Whether the level payment alone pays this balance off within the tables; the
// extra amounts are decided later.
bool LevelPaymentPaysOff(const MortgageModel& model, double outstandingBalance);

bool MonthAccepted(int16_t month);
// Not compared with the month's length: the due day repeats every month.
bool DayAccepted(int16_t day);
// The year a typed year stands for (two digits name the 1900s or 2000s), or
// nothing when it lies outside the years a date may carry.
std::optional<int16_t> AcceptedYear(double typed);

// A name or address that fits its field, in letters of the screen.
bool NameTextFits(std::string_view utf8);

// Every month of the table holds whole dollars in 16 bits: the level amount
// and each lump sum alike.
bool WholeDollarsFit(double amount);

// The goals of the comparison of payment strategies.
// The calendar month of the 13th payment.
bool ThirteenthMonthAccepted(double month);
// The month to be mortgage-free by: a calendar month and a year as a payment
// date's year is taken; nothing when either is refused.
std::optional<std::chrono::year_month> AcceptedTargetPayoff(double month, double typedYear);
// Dollars of interest to save: above 0, and no more than any loan can charge.
inline constexpr double kLargestTargetSaving = 99999999;
bool TargetSavingAccepted(double dollars);

enum class PlanCheck { Accepted, ExceedsCapacity, PaysOffLater };
// Whether the schedules can be built from the model's entered values and
// month table, and the optional plan ends no later than the traditional one.
// Leaves the model as it is.
PlanCheck CheckPlan(const MortgageModel& model);

}  // namespace prepay
