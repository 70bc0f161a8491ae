#include "compute/payment_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace prepay {
namespace {

std::optional<double> Solve(double balance, double rate, int16_t term) {
  LoanTerms terms;
  terms.originalBalance = balance;
  terms.interestRate = rate;
  terms.termMonths = term;
  return LevelPayment(terms);
}

TEST(PaymentSolver, LoansWithoutAPaymentToSolveGetNone) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    double balance, rate;
    int16_t term;
    std::optional<double> payment;
  } cases[] = {{"balance 0", 0, 10, 360, 0.0},
               {"term 0", 1000, 10, 0, std::nullopt},
               {"term -1", 1000, 10, -1, std::nullopt},
               {"rate not a number", 1000, nan, 12, std::nullopt},
               {"infinite balance", inf, 10, 12, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(Solve(c.balance, c.rate, c.term), c.payment) << c.what;
}

// The overflowing simulation leaves the first two trials equal; the slope between
// them would be 0/0.
TEST(PaymentSolver, EqualTrialsKeepTheTrialInsteadOfDividingByZero) {
  const double payment = Solve(1e305, 20, 480).value();
  EXPECT_TRUE(std::isfinite(payment));
  EXPECT_EQ(payment, std::floor(100 * (0.0095f * 1e305) + 0.5) / 100);
}

// The rates of the loans written from 2012 to 2021: the five passes still land
// within a cent of the closed-form payment, over every term the tables take.
TEST(PaymentSolver, LowRatesStayWithinACentOfTheAnnuity) {
  const double rates[] = {1, 1.25, 1.5, 2, 2.5, 2.875, 3, 3.25, 3.5, 3.75, 3.99, 4};
  const double balances[] = {1000, 87654.32, 250000, 1000000};
  const int16_t terms[] = {1, 12, 60, 120, 180, 240, 300, 360, 420, 480};
  for (const double rate : rates) {
    for (const double balance : balances) {
      for (const int16_t term : terms) {
        const double i = rate / 1200;
        const double annuity = balance * i / (1 - std::pow(1 + i, -term));
        EXPECT_LE(std::fabs(Solve(balance, rate, term).value() - annuity), 0.01 + 1e-9)
            << balance << " at " << rate << " over " << term;
      }
    }
  }
}

}  // namespace
}  // namespace prepay
