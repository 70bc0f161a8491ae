/*
 * Builds the whole schedule as one CSV string, walking the months from 1 and reading each row with
 * its date and extra payment. The header and the rows are written separately, so a column added or
 * moved in one must change in the other.
 */
#include "export/csv_export.h"

#include <array>
#include <cstdio>
#include <optional>

#include "compute/schedule_builder.h"
#include "model/due_date.h"
#include "model/money.h"

namespace prepay {

std::string ScheduleCsv(const LoanPlan& loan) {
  const std::optional<PlanInsurance>& insurance = loan.insurance;
  std::string csv =
      "payment_number,payment_date,"
      "traditional_payment,traditional_principal,traditional_interest,traditional_balance,"
      "optional_payment,optional_principal,optional_interest,optional_balance,extra_amount";
  // The mortgage insurance premium paid with each payment, when it is modelled.
  csv += insurance ? ",traditional_pmi,optional_pmi\r\n" : "\r\n";
  for (int month = 1; month <= loan.scheduleLength; ++month) {
    const ScheduleRow& row = loan.schedule(month);
    const double extra = ExtraPaid(loan, month);
    csv += std::to_string(month);
    csv += ',';
    csv += IsoDate(loan.paymentDates(month));
    for (const double amount :
         {row.TraditionalPayment, row.TraditionalPrincipal, row.TraditionalInterest,
          row.TraditionalBalance, row.OptionalPayment, row.OptionalPrincipal, row.OptionalInterest,
          row.OptionalBalance, extra}) {
      csv += ',';
      csv += TwoDecimals(amount);
    }
    if (insurance) {
      // Each plan pays the premium up to and including its own last month. With premiumsLeft at 5,
      // months 1 to 5 show the monthly premium and month 6 onwards shows zero, which keeps the
      // column count the same in every row.
      for (const InsuranceEnd* end : {&insurance->traditional, &insurance->optional}) {
        csv += ',';
        csv += TwoDecimals(month <= end->premiumsLeft ? insurance->dates.monthlyPremium : 0);
      }
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace prepay
