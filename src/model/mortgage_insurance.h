#pragma once

#include <cstdint>
#include <optional>

namespace prepay {

// Private mortgage insurance as the adviser entered it. Modelled only when a
// premium and an original value (a price or an appraisal) are both given.
struct MortgageInsurance {
  std::optional<double> homePrice;
  std::optional<double> appraisedValue;
  bool refinanced = false;
  // The premium paid with each payment, constant as lenders charge it.
  std::optional<double> monthlyPremium;
  // The home owner asks for cancellation as soon as the law allows it.
  bool request = true;

  bool operator==(const MortgageInsurance&) const = default;
};

// Which of the Homeowners Protection Act's ways ended the insurance; the order
// is the one that names the rule when two end it with the same payment.
enum class InsuranceEndRule { RequestScheduled, RequestActual, Automatic, Midpoint };

// The dates the law sets from the initial schedule, as payment numbers counted
// from the loan's first payment; 0 where the schedule never reaches the share.
struct InsuranceDates {
  double originalValue = 0;
  double monthlyPremium = 0;
  bool request = true;
  int16_t paymentsMade = 0;
  // 80 % of the original value on the initial schedule (cancellation on request).
  int16_t scheduledCancellation = 0;
  // 78 % on the initial schedule (automatic termination).
  int16_t automaticTermination = 0;
  // The midpoint of the amortization period (final termination).
  int16_t finalTermination = 0;

  bool operator==(const InsuranceDates&) const = default;
};

// How the insurance ends in one plan.
struct InsuranceEnd {
  // The last payment that carries a premium.
  int16_t endPayment = 0;
  InsuranceEndRule endedBy = InsuranceEndRule::Midpoint;
  // Premiums still to pay from the next payment on, and what they come to.
  int16_t premiumsLeft = 0;
  double premiumsRemaining = 0;

  bool operator==(const InsuranceEnd&) const = default;
};

// The insurance of both plans of a loan.
struct PlanInsurance {
  InsuranceDates dates;
  InsuranceEnd traditional;
  InsuranceEnd optional;

  bool operator==(const PlanInsurance&) const = default;
};

}  // namespace prepay
