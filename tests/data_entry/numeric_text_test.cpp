/*
 * Checks NumericTextCheck, which decides whether typed text is a number, and NumericTextValue,
 * which converts it, mostly against tables of sample texts.
 */
#include "data_entry/numeric_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace prepay {
namespace {

TEST(NumericTextCheckTest, AcceptsAndRefusesByTheCharacterRules) {
  const struct {
    std::string text;
    bool numeric;
  } cases[] = {
      {"12.5", 1},  {"-120", 1}, {"120-", 1},  {"   75", 1}, {"12 34", 1}, {"0", 1},
      {".5", 1},    {"5.", 1},   {"- 5", 1},   {"5 ", 1},    {"12 .5", 0}, {"12 -5", 0},
      {"1.2.3", 0}, {"--5", 0},  {"1,000", 0}, {"+5", 0},    {"5a", 0},    {".", 0},
      {"-", 0},     {"", 0},     {"   ", 0},   {"1e5", 0},   {"$5", 0},
  };
  // At least one digit is needed; a blank may stand between digits, but not between a digit and a
  // later point or minus.
  for (const auto& c : cases) {
    EXPECT_EQ(NumericTextCheck(c.text), c.numeric) << '"' << c.text << '"';
  }
}

TEST(NumericTextValueTest, ReadsTheNumberWithBlanksIgnored) {
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"12.5", 12.5}, {"-120", -120},     {"120-", 120}, {"   75", 75}, {"12 34", 1234},
      {"-.5", -0.5},  {"99.999", 99.999}, {"5.", 5},     {".", 0},      {"-", 0},
      {"", 0},        {"100000", 100000},
  };
  // A result of 0 does not prove the text was a number: a lone point, which the check refuses,
  // gives 0 too. A trailing minus does not negate.
  for (const auto& c : cases) {
    EXPECT_EQ(NumericTextValue(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(NumericTextValueTest, MinusZeroIsZero) {
  // EXPECT_EQ could not show this, since -0.0 equals 0.0; the sign bit tells them apart.
  EXPECT_FALSE(std::signbit(NumericTextValue("-0")));
}

}  // namespace
}  // namespace prepay
