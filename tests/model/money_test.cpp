/*
 * Checks rounding to cents, its text form and the two rate helpers. Cents gives the rounded double
 * and TwoDecimals its text, which is held against printf's own output for the same cents.
 */
#include "model/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "model/annual_rate.h"

namespace prepay {
namespace {

// 0.125 is exact in binary and so a true half, which goes to 0.13.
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
    // Negative zero equals zero, so the comparison above cannot see it; only the sign bit tells
    // them apart.
    EXPECT_FALSE(std::signbit(Cents(c.amount)) && Cents(c.amount) == 0);
    EXPECT_EQ(TwoDecimals(c.amount), c.text);
  }
}

TEST(Money, TwoDecimalsWritesTheCentsAsPrintfWritesThem) {
  const double amounts[] = {0,
                            -0.0,
                            0.05,
                            -0.05,
                            0.004999,
                            -0.005,
                            9.995,
                            -1234567.891,
                            99999999.99,
                            4503599627370.49,
                            1e13,
                            -1e13,
                            9999999999999.99,
                            12345678901234.5,
                            1e15,
                            1e300,
                            -1e300,
                            1.0 / 3,
                            NAN,
                            INFINITY};
  for (const double amount : amounts) {
    SCOPED_TRACE(amount);
    // The buffer must hold -1e300, which prints as a sign, 301 digits and two decimals.
    char printed[400];
    std::snprintf(printed, sizeof printed, "%.2f", Cents(amount));
    // The one departure from printf is that a negative zero loses its sign.
    EXPECT_EQ(TwoDecimals(amount), std::string(printed) == "-0.00" ? "0.00" : printed);
  }
}

TEST(AnnualRate, TheMonthlyFactorAndTheRateAsShown) {
  EXPECT_EQ(MonthlyFactor(12), 12.0 / 1200 + 1);
  EXPECT_EQ(MonthlyFactor(0), 1);
  // 7.125 is exact in binary, so the next check is a true tie that must go up.
  EXPECT_EQ(RateAsShown(7.123456), 7.12);
  EXPECT_EQ(RateAsShown(7.125), 7.13);
}

}  // namespace
}  // namespace prepay
