#pragma once

#include <string_view>

namespace prepay {

// What F1 shows at the summary's question for the investment rate.
inline constexpr std::string_view kRateQuestionHelp[] = {
    "The investment rate",
    "",
    "  Once the Optional plan has paid the mortgage off, the monthly payment",
    "  is the client's to keep until the traditional term would have ended.",
    "  The investment rate is the yearly rate, in percent, that the client",
    "  believes could safely be earned on savings: 4.5 for 4.5%, 0 to 25.",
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

}  // namespace prepay
