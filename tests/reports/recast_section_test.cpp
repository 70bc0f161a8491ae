// The comparison's recast section says how the new payment stands to the old
// one, which a recast on schedule can leave a cent above it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/strategy_comparison.h"
#include "reports/strategy_comparison.h"
#include "support/loan.h"

namespace prepay {
namespace {

TEST(RecastSection, ComparesTheNewPaymentWithTheOldEitherWay) {
  struct Case {
    double balance;
    int16_t term;
    int16_t extra;
    int16_t recastYear;
    const char* compared;
  };
  for (const Case& c : {
           // Paid ahead by the extras, the recast payment falls.
           Case{100000, 360, 100, 1997, "   $15.07 less than $877.57.  The fee, $250.00,"},
           // On schedule: a cent above the old payment, or the same.
           Case{12345, 60, 0, 1996, "   $0.01 more than $262.29.  The fee, $250.00,"},
           Case{10000, 60, 0, 1996, "   the same as $212.47.  The fee, $250.00,"},
       }) {
    testing::TypedLoan loan;
    loan.balance = c.balance;
    loan.term = c.term;
    loan.extra = c.extra;
    LoanTerms terms = testing::EnterLoan(loan)->terms;
    terms.recast.month = CalendarMonth{c.recastYear, 3};
    terms.recast.fee = 250;
    const std::unique_ptr<LoanPlan> plan = testing::PlanOf(terms);
    const std::vector<std::string> lines =
        RecastSectionLines(*plan, CompareStrategies(*plan, {}, 8));
    ASSERT_GE(lines.size(), 4u) << c.balance;
    EXPECT_EQ(lines[3].substr(0, std::string(c.compared).size()), c.compared) << lines[3];
  }
}

}  // namespace
}  // namespace prepay
