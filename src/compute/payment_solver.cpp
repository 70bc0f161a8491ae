/*
 * Finds the level payment by trial: each pass runs the loan over its whole term with a trial
 * payment and looks at the balance left. The first two passes give two points of payment against
 * final balance, and the later ones draw a line through the points to find where it crosses zero.
 * The result is rounded to the cent only after the last pass.
 */
#include "compute/payment_solver.h"

#include <cmath>

#include "compute/balance_roll_forward.h"
#include "model/numeric.h"

namespace prepay {
namespace {

constexpr double kInitialFactor = Single(0.0095f);
// Serves twice: as the weight of the first correction, and as the change in dollars a trial must
// exceed to be refined again.
constexpr double kStepAndThreshold = Single(0.1f);
constexpr int kSolverPasses = 5;

struct TrialPoint {
  double payment = 0;
  double finalBalance = 0;
};

// The balance a trial payment leaves after the whole term.
double FinalBalance(const LoanTerms& terms, double payment) {
  return BalanceAfterPayments(terms.originalBalance, terms.interestRate, payment, terms.termMonths);
}

// The two payments must differ; each caller tests that first.
double Slope(const TrialPoint& a, const TrialPoint& b) {
  return (a.finalBalance - b.finalBalance) / (a.payment - b.payment);
}

// A new trial replaces the current one only when it is a number.
void TakeTrial(double& trial, double candidate) {
  if (std::isfinite(candidate))
    trial = candidate;
}

}  // namespace

std::optional<double> LevelPayment(const LoanTerms& terms) {
  if (terms.termMonths < 1 || !std::isfinite(terms.originalBalance) ||
      !std::isfinite(terms.interestRate)) {
    return std::nullopt;
  }
  // Answered here because the first pass divides by the original balance.
  if (terms.originalBalance == 0)
    return 0.0;

  double trial = kInitialFactor * terms.originalBalance;
  double previous = 0;
  TrialPoint point1;
  TrialPoint point2;
  for (int pass = 1; pass <= kSolverPasses; ++pass) {
    const double finalBalance = FinalBalance(terms, trial);
    if (pass == 1) {
      point1 = {trial, finalBalance};
      // A balance left over raises the trial in proportion to the loan: 20000 left of 100000 turns
      // 950 into 950 * 1.02 = 969. An overpaid loan lowers it.
      TakeTrial(trial, (kStepAndThreshold * finalBalance / terms.originalBalance + 1) * trial);
    } else if (pass == 2) {
      point2 = {trial, finalBalance};
      if (point1.payment == point2.payment)
        continue;  // the first guess was exact
      const double slope = Slope(point1, point2);
      if (slope == 0)
        continue;
      double intercept = slope * point1.payment;
      intercept = point1.finalBalance - intercept;
      TakeTrial(trial, -intercept / slope);
    } else if (std::fabs(previous - trial) > kStepAndThreshold) {
      previous = trial;
      if (point1.payment == point2.payment)
        continue;
      const double slope = Slope(point1, point2);  // from the points before one is replaced
      if (slope == 0)
        continue;
      // The point whose balance lies farther from zero makes way for the new one; on a tie the
      // second point goes.
      if (std::fabs(point1.finalBalance) > std::fabs(point2.finalBalance)) {
        point1 = {trial, finalBalance};
        TakeTrial(trial, -point2.finalBalance / slope);  // intercept Y2 alone, as tuned
      } else {
        point2 = {trial, finalBalance};
        double intercept = slope * point1.payment;
        intercept = point1.finalBalance - intercept;
        TakeTrial(trial, -intercept / slope);
      }
    }
  }

  // Rounds halves up to the cent: 599.556 becomes 599.56.
  double cents = 100 * trial;
  cents = cents + 0.5;
  const double payment = std::floor(cents) / 100;
  if (!std::isfinite(payment))
    return std::nullopt;
  return payment;
}

}  // namespace prepay
