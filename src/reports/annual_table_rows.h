#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/loan_plan.h"

namespace prepay {

// The rule under the column titles of both annual tables.
inline constexpr std::string_view kAnnualTableRule =
    "___________     _______________    ________________     __________________";

// The first column of a year row: the year number, month / 12, in columns 6 and 7.
std::string YearNumberCell(int month);

// Calls row(i) for the year-end months 12, 24, ... up to scheduleLength.
template <typename RowWriter>
void ForEachYearEnd(const LoanPlan& loan, RowWriter row) {
  for (int month = 12; month <= loan.scheduleLength; month += 12) row(month);
}

// A year row on which the optional plan is paid off: later rows leave its
// advantage out.
inline bool OptionalPaidOff(const LoanPlan& loan, int month) {
  return loan.schedule(month).OptionalBalance <= 0;
}

}  // namespace prepay
