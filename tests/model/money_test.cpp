#include "model/money.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/annual_rate.h"

namespace prepay {
namespace {

TEST(Money, CentsRoundHalvesAwayFromZeroAndNeverGiveANegativeZero) {
  const struct {
    double amount;
    double cents;
    const char* text;
  } cases[] = {
      {1.005, 1.0, "1.00"},  // 1.005 is a hair below in binary
      {0.125, 0.13, "0.13"},
      {-0.125, -0.13, "-0.13"},
      {-0.001, 0.0, "0.00"},
      {1234.5, 1234.5, "1234.50"},
      {99444.12999999999, 99444.13, "99444.13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(Cents(c.amount), c.cents);
    EXPECT_FALSE(std::signbit(Cents(c.amount)) && Cents(c.amount) == 0);
    EXPECT_EQ(TwoDecimals(c.amount), c.text);
  }
}

TEST(AnnualRate, TheMonthlyFactorAndTheRateAsShown) {
  EXPECT_EQ(MonthlyFactor(12), 12.0 / 1200 + 1);
  EXPECT_EQ(MonthlyFactor(0), 1);
  EXPECT_EQ(RateAsShown(7.123456), 7.12);
  EXPECT_EQ(RateAsShown(7.125), 7.13);
}

}  // namespace
}  // namespace prepay
