#pragma once

#include <compare>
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

// A calendar month: a goal's, a recast's, a payment's without its day.
// Ordered as the calendar runs, year first.
struct CalendarMonth {
  int16_t Year = 0;
  int16_t Month = 0;  // 1..12; 0 while unset

  auto operator<=>(const CalendarMonth&) const = default;
  // A month of the calendar, 1 to 12.
  bool ok() const { return Month >= 1 && Month <= 12; }
};

// The calendar month of a date.
CalendarMonth MonthOf(const PaymentDate& date);
// The calendar month `months` after `from` (before it when negative), the
// year turning with the month: the one stepper of calendar months. No step
// leaves a month as it is, an unset one too.
CalendarMonth MonthsAfter(const CalendarMonth& from, int months);
// How many months `to` comes after `from` (negative when before it).
int MonthsBetween(const CalendarMonth& from, const CalendarMonth& to);

// The date of schedule month `month` (1 = `next`): the same due day, month - 1
// calendar months later. The one way a schedule month becomes a calendar month.
PaymentDate ScheduleMonthDate(const PaymentDate& next, int month);

// The last day of a calendar month (February of leap years 29).
int LastDayOfMonth(int year, int month);
// The real calendar date of a due date: a due day past the month's last day
// (31 in April, 29 to 31 in February) gives that last day.
PaymentDate CalendarDate(const PaymentDate& date);
// The calendar date `days` days after a real calendar date.
PaymentDate DaysAfter(const PaymentDate& date, int days);
// A real calendar date, "1995-12-15", as CSV and JSON need one (CalendarDate).
std::string IsoDate(const PaymentDate& date);
// The month of a date as CSV and JSON write it, "1995-12".
std::string IsoMonth(const CalendarMonth& month);

}  // namespace prepay
