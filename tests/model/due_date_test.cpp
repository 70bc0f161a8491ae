#include "model/due_date.h"

#include <gtest/gtest.h>

namespace prepay {
namespace {

TEST(DueDate, ScheduleMonthsStepCalendarMonthsKeepingTheDueDay) {
  const PaymentDate next{1995, 11, 31};
  EXPECT_EQ(ScheduleMonthDate(next, 1), next);
  EXPECT_EQ(ScheduleMonthDate(next, 2), (PaymentDate{1995, 12, 31}));
  EXPECT_EQ(ScheduleMonthDate(next, 3), (PaymentDate{1996, 1, 31}));
  EXPECT_EQ(ScheduleMonthDate(next, 3 + 12 * 40), (PaymentDate{2036, 1, 31}));
  EXPECT_EQ(ScheduleMonthDate(1995, 11, 15), (PaymentDate{1997, 1, 0}));
}

TEST(DueDate, TheCalendarDateTakesTheMonthsLastDayWhenTheDueDayIsPastIt) {
  EXPECT_EQ(IsoDate({1996, 2, 31}), "1996-02-29");
  EXPECT_EQ(IsoDate({1995, 2, 29}), "1995-02-28");
  EXPECT_EQ(IsoDate({1995, 4, 31}), "1995-04-30");
  EXPECT_EQ(IsoDate({1995, 12, 15}), "1995-12-15");
  EXPECT_EQ(LastDayOfMonth(2000, 2), 29);
  EXPECT_EQ(LastDayOfMonth(1900, 2), 28);
}

}  // namespace
}  // namespace prepay
