#pragma once

namespace prepay {

// Which amortization schedules the plan carries.
enum class SchedulePlans { Optional, Traditional, Both };

// What an export needs beyond the loan: the answers the menu would ask for.
struct PlanChoices {
  double investmentRate = 0;
  SchedulePlans plans = SchedulePlans::Optional;
};

}  // namespace prepay
