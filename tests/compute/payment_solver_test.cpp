#include "compute/payment_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace prepay {
namespace {

double Solve(double balance, double rate, int16_t term) {
  LoanTerms terms;
  terms.originalBalance = balance;
  terms.interestRate = rate;
  terms.termMonths = term;
  return LevelPayment(terms);
}

TEST(PaymentSolver, LoansWithoutAPaymentToSolveGetZero) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    double balance, rate;
    int16_t term;
  } cases[] = {{"balance 0", 0, 10, 360},
               {"term 0", 1000, 10, 0},
               {"term -1", 1000, 10, -1},
               {"rate not a number", 1000, nan, 12},
               {"infinite balance", inf, 10, 12}};
  for (const auto& c : cases) EXPECT_EQ(Solve(c.balance, c.rate, c.term), 0) << c.what;
}

// The overflowing simulation leaves the first two trials equal; the slope between
// them would be 0/0.
TEST(PaymentSolver, EqualTrialsKeepTheTrialInsteadOfDividingByZero) {
  const double payment = Solve(1e305, 20, 480);
  EXPECT_TRUE(std::isfinite(payment));
  EXPECT_EQ(payment, std::floor(100 * (0.0095f * 1e305) + 0.5) / 100);
}

}  // namespace
}  // namespace prepay
