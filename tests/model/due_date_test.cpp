/*
 * Checks the date arithmetic behind a payment schedule. Two kinds of date are kept apart: a
 * schedule date keeps the due day as entered, even where the month is too short for it, while
 * CalendarDate, IsoDate and DaysAfter deal in days that exist. Month stepping works on
 * CalendarMonth, which carries no day.
 */
#include "model/due_date.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace prepay {
namespace {

// Schedule months count from 1, so month n lies n - 1 calendar months after the next payment.
// Month 483 is 482 steps on, 40 years and 2 months, which takes November 1995 to January 2036.
// November 31 stays as it is, so that later months still get day 31.
TEST(DueDate, ScheduleMonthsStepCalendarMonthsKeepingTheDueDay) {
  const PaymentDate next{1995, 11, 31};
  EXPECT_EQ(ScheduleMonthDate(next, 1), next);
  EXPECT_EQ(ScheduleMonthDate(next, 2), (PaymentDate{1995, 12, 31}));
  EXPECT_EQ(ScheduleMonthDate(next, 3), (PaymentDate{1996, 1, 31}));
  EXPECT_EQ(ScheduleMonthDate(next, 3 + 12 * 40), (PaymentDate{2036, 1, 31}));
  EXPECT_EQ(MonthOf(ScheduleMonthDate({1995, 11, 15}, 15)), (CalendarMonth{1997, 1}));
}

TEST(DueDate, CalendarMonthsStepAndCountAcrossYears) {
  struct Case {
    CalendarMonth from;
    int months;
    CalendarMonth to;
  };
  // Negative steps must borrow from the year properly: 23 months back from December 1995 is
  // January 1994, and 24 back is December 1993.
  const Case cases[] = {
      {{1995, 11}, 0, {1995, 11}},   {{1995, 11}, 1, {1995, 12}},
      {{1995, 11}, 2, {1996, 1}},    {{1995, 12}, 12, {1996, 12}},
      {{1995, 12}, 13, {1997, 1}},   {{1995, 1}, -1, {1994, 12}},
      {{1995, 12}, -12, {1994, 12}}, {{1995, 12}, -23, {1994, 1}},
      {{1995, 12}, -24, {1993, 12}}, {{1995, 3}, 12 * 40 + 9, {2035, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.Year) + "-" + std::to_string(c.from.Month) + " + " +
                 std::to_string(c.months));
    EXPECT_EQ(MonthsAfter(c.from, c.months), c.to);
    // MonthsBetween must undo MonthsAfter, sign included.
    EXPECT_EQ(MonthsBetween(c.from, c.to), c.months);
  }
  // An unset month is not stepped where there is no step: schedule month 1 is
  // the next payment's date as it was entered.
  EXPECT_EQ(MonthsAfter({1995, 0}, 0), (CalendarMonth{1995, 0}));
  EXPECT_EQ(ScheduleMonthDate({1995, 0, 15}, 1), (PaymentDate{1995, 0, 15}));
}

TEST(DueDate, CalendarMonthsOrderAsTheCalendarRuns) {
  const CalendarMonth inOrder[] = {{1994, 12}, {1995, 1}, {1995, 2}, {1995, 12}, {1996, 1}};
  for (std::size_t i = 0; i + 1 < std::size(inOrder); ++i) {
    EXPECT_LT(inOrder[i], inOrder[i + 1]) << i;
    // The reversed comparison catches an order that looks at the month before the year, as with
    // December 1994 and January 1995.
    EXPECT_FALSE(inOrder[i + 1] <= inOrder[i]) << i;
  }
  EXPECT_LE((CalendarMonth{1995, 6}), (CalendarMonth{1995, 6}));
  EXPECT_EQ(MonthOf({1995, 6, 31}), (CalendarMonth{1995, 6}));
  EXPECT_FALSE((CalendarMonth{1995, 0}).ok());
  EXPECT_FALSE((CalendarMonth{1995, 13}).ok());
  EXPECT_TRUE((CalendarMonth{1995, 12}).ok());
}

TEST(DueDate, TheCalendarDateTakesTheMonthsLastDayWhenTheDueDayIsPastIt) {
  EXPECT_EQ(IsoDate({1996, 2, 31}), "1996-02-29");
  EXPECT_EQ(IsoDate({1995, 2, 29}), "1995-02-28");
  EXPECT_EQ(IsoDate({1995, 4, 31}), "1995-04-30");
  EXPECT_EQ(IsoDate({1995, 12, 15}), "1995-12-15");
  // 2000 is a leap year because 400 divides it; 1900 is not, being a century year that 400 does
  // not divide.
  EXPECT_EQ(LastDayOfMonth(2000, 2), 29);
  EXPECT_EQ(LastDayOfMonth(1900, 2), 28);
  EXPECT_EQ(IsoMonth({1995, 4}), "1995-04");
}

TEST(DueDate, AnIsoDateIsPaddedWithZerosAsPrintfPadsIt) {
  EXPECT_EQ(IsoDate({987, 3, 5}), "0987-03-05");
  EXPECT_EQ(IsoMonth({2026, 0}), "2026-00");
  // The sign counts toward the four places of the year, so -12 becomes "-012".
  EXPECT_EQ(IsoDate({-12, 0, 7}), "-012-00-07");
  EXPECT_EQ(IsoDate({12345, 1, 1}), "12345-01-01");
}

TEST(DueDate, DaysStepRealCalendarDatesFromTheClampedDueDay) {
  struct Case {
    PaymentDate due;
    int days;
    PaymentDate date;
  };
  const Case cases[] = {
      {{1995, 12, 15}, 0, {1995, 12, 15}}, {{1995, 12, 29}, 14, {1996, 1, 12}},
      {{1996, 2, 31}, 0, {1996, 2, 29}},   {{1996, 2, 31}, 1, {1996, 3, 1}},
      {{1995, 2, 29}, 14, {1995, 3, 14}},  {{1995, 4, 31}, 14, {1995, 5, 14}},
      {{2000, 2, 30}, 0, {2000, 2, 29}},   {{1900, 2, 29}, 0, {1900, 2, 28}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(IsoDate(c.due) + " + " + std::to_string(c.days));
    // The due day is clamped before days are added: February 31, 1996 becomes the 29th, and one
    // day later is March 1. Stepping from the unclamped day would land later.
    EXPECT_EQ(DaysAfter(CalendarDate(c.due), c.days), c.date);
  }
  // A month that is not one keeps its day as it is.
  EXPECT_EQ(CalendarDate({1995, 0, 31}), (PaymentDate{1995, 0, 31}));
}

}  // namespace
}  // namespace prepay
