#include "compute/savings_analysis.h"

#include <algorithm>
#include <cmath>

#include "model/annual_rate.h"
#include "model/numeric.h"

namespace prepay {
namespace {

constexpr double kRateOfReturnTolerance = Single(0.0001f);

bool HasBuiltSchedule(const LoanPlan& plan) {
  const int16_t length = plan.scheduleLength;
  return length >= 1 && length <= MaxScheduleMonths && plan.traditionalPayoffMonth >= 1 &&
         plan.traditionalPayoffMonth <= length && plan.optionalPayoffMonth >= 1 &&
         plan.optionalPayoffMonth <= length;
}

// Traditional payments, with a fraction, whose principal the first year's extras
// cover, counted from month 12's payment and never past the traditional payoff.
double PaymentsEliminated(const LoanPlan& plan, double firstYearExtra) {
  double remaining = firstYearExtra;
  double eliminated = 0;
  for (int month = 12; remaining > 0 && month <= plan.traditionalPayoffMonth; ++month) {
    const double principal = plan.schedule(month).TraditionalPrincipal;
    if (principal < remaining) {
      remaining = remaining - principal;
      eliminated = eliminated + 1;
    } else {
      eliminated = remaining / principal + eliminated;
      remaining = 0;
    }
  }
  return eliminated;
}

// Present value of `months` payments at an annual percent rate; a rate that leaves the
// monthly factor at 1 takes the limit, months times payment.
double PresentValue(double payment, int16_t months, double investmentRate) {
  const double factor = MonthlyFactor(investmentRate);
  if (factor == 1)
    return months * payment;
  const double compounded = std::pow(factor, months);
  double value = (1 - compounded) / compounded * payment;
  value = -value * kPercentMonthsAYear;
  return value / investmentRate;
}

struct RatePoint {
  double rate = 0;
  double difference = 0;
};

// What the rate-of-return search found, and how many passes it took.
struct RateOfReturnSearch {
  std::optional<double> rate;
  int passes = 0;
};

// Secant search from the mortgage's own rate for the rate at which the extras grow
// to totalBenefit. The first step scales the rate by the relative miss; later steps
// keep the better of the two points.
RateOfReturnSearch EquivalentRateOfReturn(const LoanPlan& plan, double totalBenefit) {
  if (totalBenefit == 0 || !std::isfinite(totalBenefit))
    return {};
  double rate = plan.terms.interestRate;
  RatePoint point1;
  RatePoint point2;
  for (int pass = 1; pass <= kMaxRateOfReturnPasses; ++pass) {
    const double previous = rate;
    const double difference = FutureValueOfExtras(plan, rate) - totalBenefit;
    if (pass == 1) {
      point1 = {rate, difference};
      rate = (1 - difference / totalBenefit) * rate;
    } else {
      const RatePoint stored{rate, difference};
      if (pass == 2) {
        point2 = stored;
      } else if (std::fabs(point1.difference) > std::fabs(point2.difference)) {
        point1 = stored;
      } else {
        point2 = stored;
      }
      if (point1.rate == point2.rate)
        return {std::nullopt, pass};
      const double slope = (point1.difference - point2.difference) / (point1.rate - point2.rate);
      if (slope == 0)
        return {std::nullopt, pass};
      // Pass 2 draws the line through point 1, later passes through the point just stored.
      const RatePoint& through = pass == 2 ? point1 : stored;
      double intercept = slope * through.rate;
      intercept = through.difference - intercept;
      rate = -intercept / slope;
    }
    if (!std::isfinite(rate))
      return {std::nullopt, pass};
    if (std::fabs(previous - rate) < kRateOfReturnTolerance)
      return {rate, pass};
  }
  return {std::nullopt, kMaxRateOfReturnPasses};
}

}  // namespace

double FutureValueOfExtras(const LoanPlan& plan, double rate) {
  const double factor = MonthlyFactor(rate);
  const int payoff = std::min<int>(plan.optionalPayoffMonth, MaxScheduleMonths);
  double value = 0;
  for (int month = 1; month <= payoff; ++month) {
    value = factor * value;
    value = value + plan.extraPayments(month);
  }
  return value;
}

SavingsFigures SavingsAnalysis(const LoanPlan& plan, double investmentRate) {
  SavingsFigures figures;
  figures.investmentRate = investmentRate;
  if (!HasBuiltSchedule(plan))
    return figures;

  figures.equityAfter10Years = plan.traditionalBalanceAt120 - plan.optionalBalanceAt120;
  figures.equityAfter5Years = plan.traditionalBalanceAt60 - plan.optionalBalanceAt60;

  const int firstYearEnd = std::min<int>(12, plan.optionalPayoffMonth);
  for (int month = 1; month <= firstYearEnd; ++month) {
    figures.firstYearExtra += plan.extraPayments(month);
  }
  figures.paymentsEliminated = PaymentsEliminated(plan, figures.firstYearExtra);
  figures.firstYearInterestSaving = figures.paymentsEliminated * plan.monthlyPayment;

  figures.monthsRemainingAtOptionalPayoff = plan.payoffGap.InMonths();
  figures.presentValue =
      PresentValue(plan.monthlyPayment, figures.monthsRemainingAtOptionalPayoff, investmentRate);
  figures.totalBenefit = figures.presentValue + plan.traditionalBalanceAtOptionalPayoff;
  const RateOfReturnSearch search = EquivalentRateOfReturn(plan, figures.totalBenefit);
  figures.equivalentRateOfReturn = search.rate;
  figures.passes = search.passes;
  figures.totalAvailable = figures.monthsRemainingAtOptionalPayoff * plan.monthlyPayment;
  return figures;
}

}  // namespace prepay
