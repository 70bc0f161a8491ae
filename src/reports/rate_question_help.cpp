/*
 * Builds the help page for the investment rate question on the first call and returns that same
 * page on later calls. The limits in the text are joined in from the loan rules' constants, so a
 * change there reaches the page without an edit here.
 */
#include "reports/rate_question_help.h"

#include <string>
#include <string_view>
#include <vector>

#include "compute/loan_rules.h"

namespace prepay {

HelpPage RateQuestionHelp() {
  // Owns the characters that page points into. It is static because a local vector would be
  // destroyed on return and leave those views dangling.
  static const std::vector<std::string> lines = {
      "The investment rate",
      "",
      "  Once the Optional plan has paid the mortgage off, the monthly payment",
      "  is the client's to keep until the traditional term would have ended.",
      "  The investment rate is the yearly rate, in percent, that the client",
      "  believes could safely be earned on savings: 4.5 for 4.5%, " +
          LimitText(kLowestInvestmentRate) + " to " + LimitText(kHighestInvestmentRate) + ".",
      "  A client file that holds a rate offers it; ENTER keeps it, Backspace",
      "  corrects it, and typing replaces it.",
      "",
      "  The present value is the lump sum that, invested today at that rate,",
      "  would pay the same monthly amount for those same months. A higher rate",
      "  gives a smaller lump sum.",
      "",
      "  The equivalent rate of return is the yearly rate at which the extra",
      "  payments, saved each month instead, would grow to the added equity plus",
      "  that lump sum by the early payoff date; a higher rate here lowers it.",
      "",
      "  Said honestly: every dollar prepaid earns exactly the mortgage's own",
      "  interest rate, because it is interest the client no longer pays; the",
      "  figures above only show that return in other ways.",
  };
  // Must be built after lines. Each element is a view of one string there and copies no text.
  static const std::vector<std::string_view> page(lines.begin(), lines.end());
  return page;
}

}  // namespace prepay
