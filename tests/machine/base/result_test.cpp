/*
 * Checks that a Result gives back its value or its error message, and that a move-only value can
 * be taken out of it.
 */
#include "machine/base/result.h"

#include <gtest/gtest.h>

#include <memory>

namespace prepay {
namespace {

Result<int> Halved(int value) {
  if (value % 2 != 0)
    return Error{std::to_string(value) + " is odd"};
  return value / 2;
}

TEST(Result, HoldsTheValueOrTheErrorThatSaysWhy) {
  const Result<int> half = Halved(8);
  ASSERT_TRUE(half.ok());
  EXPECT_EQ(*half, 4);
  const Result<int> odd = Halved(7);
  ASSERT_FALSE(odd);
  EXPECT_EQ(odd.error().message, "7 is odd");
}

TEST(Result, MovesAValueThatCannotBeCopied) {
  Result<std::unique_ptr<int>> held = std::make_unique<int>(3);
  // A unique_ptr cannot be copied, so held is made an rvalue to let value() hand over ownership.
  const std::unique_ptr<int> taken = std::move(held).value();
  EXPECT_EQ(*taken, 3);
  const Status done = Done{};
  EXPECT_TRUE(done.ok());
}

}  // namespace
}  // namespace prepay
