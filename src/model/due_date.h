#pragma once

#include <cstdint>
#include <string>

namespace prepay {

// A payment's date as the program keeps it: the year, the month and the due
// day, which repeats every month and may pass the month's last day (the 31st
// of April): the program's own day arithmetic works on it as it stands.
struct PaymentDate {
  int16_t Year = 0;
  int16_t Month = 0;
  int16_t Day = 0;

  bool operator==(const PaymentDate&) const = default;
};

// The date of schedule month `month` (1 = `next`): the same due day, month - 1
// calendar months later. The one way a schedule month becomes a calendar month.
PaymentDate ScheduleMonthDate(const PaymentDate& next, int month);
// The calendar month alone (the day is left 0).
PaymentDate ScheduleMonthDate(int16_t nextYear, int16_t nextMonth, int month);

// The last day of a calendar month (February of leap years 29).
int LastDayOfMonth(int year, int month);
// A real calendar date, "1995-12-15", as CSV and JSON need one: a due day past
// the month's last day (31 in April, 29 to 31 in February) gives that last day.
std::string IsoDate(const PaymentDate& date);

}  // namespace prepay
