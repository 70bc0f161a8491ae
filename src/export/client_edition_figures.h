#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compute/plan_analysis.h"
#include "export/document_options.h"
#include "export/plan_printout.h"
#include "model/due_date.h"
#include "model/loan_plan.h"

namespace prepay {

// One block of the explanation's prose.
struct ProseBlock {
  enum class Kind { Heading, Paragraph, ListItem, Quote };
  Kind kind = Kind::Paragraph;
  std::string label;  // a list item's "1." or "2)"
  std::string text;
};

// One month of both plans, after its payment; amounts to the cent.
struct ScheduleMonth {
  int number = 0;  // payment number, 1 = the next payment
  CalendarMonth date;
  double traditionalPayment = 0;
  double traditionalPrincipal = 0;
  double traditionalInterest = 0;
  double traditionalBalance = 0;
  double traditionalInterestSoFar = 0;
  double optionalPayment = 0;
  double optionalPrincipal = 0;
  double optionalInterest = 0;
  double optionalBalance = 0;
  double optionalInterestSoFar = 0;
  bool lumpSum = false;  // an extra other than the monthly one
};

// A year-end row of the annual table; the optional columns end after the
// year in which the optional plan is paid off.
struct ScheduleYear {
  int year = 0;     // 1 = the first twelve payments
  int months = 12;  // fewer in the part-year after the last whole one
  CalendarMonth ends;
  double traditionalBalance = 0;
  double traditionalEquity = 0;
  std::optional<double> optionalBalance;
  std::optional<double> optionalEquity;
  std::optional<double> advantage;
};

// One line of an amortization schedule.
struct AmortizationLine {
  int number = 0;
  CalendarMonth date;
  double payment = 0;
  double principal = 0;
  double interest = 0;
  double balance = 0;
  bool lumpSum = false;  // the optional plan's month of a lump sum
};

struct AmortizationYear {
  int calendarYear = 0;
  std::vector<AmortizationLine> lines;
  double principal = 0;
  double interest = 0;
};

struct AmortizationPlanFigures {
  std::string name;       // "Traditional" or "Optional"
  bool lumpSums = false;  // any line carries one
  std::vector<AmortizationYear> years;
  double principal = 0;
  double interest = 0;
};

// One way to pay off early, as the comparison of strategies gives it.
struct StrategyFigures {
  std::string name;                  // "Every two weeks"
  bool reachable = true;             // a goal that no extra meets has no figures
  std::optional<double> levelExtra;  // for the ways with one amount a month
  double totalExtra = 0;
  CalendarMonth payoff;
  PayoffGap earlier;
  double interestSaved = 0;
  double presentValue = 0;
  std::optional<double> equivalentRateOfReturn;  // percent, to two places
  std::vector<double> balances;                  // after each payment until paid off
};

// Every figure and word the client edition prints, taken from the loan and
// its savings analysis the way the JSON export takes them.
// How the home owner's mortgage insurance ends on the plan, beside the
// traditional plan.
struct InsuranceEditionFigures {
  CalendarMonth ends;
  CalendarMonth traditionalEnds;
  InsuranceEndRule endedBy = InsuranceEndRule::Midpoint;
  bool alreadyEnded = false;  // no premium left to pay
  int yearsSooner = 0;
  int monthsSooner = 0;
  double saved = 0;
  double remaining = 0;
  double monthlyPremium = 0;
  double originalValue = 0;
  CalendarMonth automatic;  // 78 % on the initial schedule, when it gets there
  bool automaticReached = false;
  CalendarMonth midpoint;
};

struct ClientEditionFigures {
  std::string client;
  std::string address;
  std::string prepared;  // "November 14, 2023"
  AdviserDetails adviser;

  double outstandingBalance = 0;
  double mortgageRate = 0;  // percent a year
  double levelPayment = 0;
  CalendarMonth firstPayment;
  std::optional<CalendarMonth> traditionalPayoff;
  std::optional<CalendarMonth> optionalPayoff;
  int traditionalPayments = 0;
  int optionalPayments = 0;
  PayoffGap earlier;
  double traditionalInterest = 0;
  double optionalInterest = 0;
  double interestSaved = 0;
  double totalExtra = 0;
  double monthlyExtra = 0;  // the whole dollars paid each month
  struct LumpSumFigure {
    CalendarMonth month;
    double amount = 0;
  };
  std::vector<LumpSumFigure> lumpSums;  // as entered, in month order
  double investmentRate = 0;            // percent a year
  int freedMonths = 0;                  // payments no longer made after the optional payoff
  double totalAvailable = 0;
  double presentValue = 0;
  std::optional<double> equivalentRateOfReturn;
  double traditionalBalanceAtOptionalPayoff = 0;
  std::optional<InsuranceEditionFigures> insurance;

  std::vector<ProseBlock> explanation;
  std::vector<ScheduleMonth> months;
  std::vector<ScheduleYear> years;
  std::vector<AmortizationPlanFigures> schedules;
  std::vector<StrategyFigures> strategies;
};

// The analysis is the plan's at choices.investmentRate.
ClientEditionFigures ClientEditionFiguresOf(const LoanPlan& loan, const PlanAnalysis& analysis,
                                            const PlanChoices& choices, const std::string& prepared,
                                            const AdviserDetails& adviser);

// "Your mortgage insurance can be cancelled in May 2029, 2 years and 3 months
// sooner, saving $3,420.00."
std::string InsuranceSentence(const InsuranceEditionFigures& insurance);

// "Mar 2027", "March 2027".
std::string ShortMonth(const CalendarMonth& date);
std::string LongMonth(const CalendarMonth& date);
// "$1,250,000.00"; "1,250,000.00" without the sign of the dollar.
std::string Dollars(double amount);
std::string Amount(double amount);
// "8.125 percent" to at most `decimals` places, trailing zeros left off
// ("10 percent").
std::string Percent(double rate, int decimals = 3);

}  // namespace prepay
