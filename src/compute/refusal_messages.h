#pragma once

#include <string>
#include <string_view>

#include "compute/loan_rules.h"
#include "model/month_table.h"

namespace prepay {

// What the data-entry screens say when an extra amount is refused; the
// interactive plan says the same of the same value.
inline constexpr std::string_view kExtraAmountRefused =
    "Enter an extra amount between -32768 and 32767";
inline constexpr std::string_view kLumpSumAmountRefused =
    "Enter an amount between -32768 and 32767; spread more over two months";

// Why extra amounts that CheckPlan refused cannot make a plan.
inline std::string PlanRefused(PlanCheck check) {
  return check == PlanCheck::ExceedsCapacity
             ? "These payments do not pay off the loan within " +
                   std::to_string(MaxScheduleMonths) + " months"
             : std::string("These extra payments would pay the loan off later, not sooner");
}

}  // namespace prepay
