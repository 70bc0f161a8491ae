#include "model/cents_display.h"

#include <gtest/gtest.h>

#include "model/picture_formatter.h"

namespace prepay {
namespace {

TEST(CentsFreeFormatTest, CutsDownToWholeCentsInFreeFormat) {
  const struct {
    double balance;
    const char* text;
  } cases[] = {
      {99.999, " 99.99 "},
      {100000, " 100000 "},
      {0, " 0 "},
      {0.5, " .5 "},
      {0.07, " .07 "},
      {1.15, " 1.15 "},                   // typed as 1.15, held a hair below it
      {99444.12999999999, " 99444.13 "},  // what twelve months of arithmetic leave
      {3.8600000000051296, " 3.86 "},
      {1234.567, " 1234.56 "},
      {-0.001, "-.01 "},  // the largest multiple of 0.01 not above it
      {-12.5, "-12.5 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CentsFreeFormat(c.balance), c.text) << c.balance;
  }
}

TEST(CentsFreeFormatTest, BalancesWithoutCentDigitsFallBackToFreeFormat) {
  EXPECT_EQ(CentsFreeFormat(1e16), FreeFormat(1e16));
}

}  // namespace
}  // namespace prepay
