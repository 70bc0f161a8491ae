#pragma once

#include <optional>
#include <string>

#include "console/text_console.h"
#include "data_entry/numeric_text.h"
#include "data_entry/prompted_field.h"

namespace prepay {

// Questions each at a row of its own, refusals on the message line: the
// screens of choice 11's goals and of mortgage insurance and the recast, and
// the comparison's row taken as the plan.
class QuestionRows {
 public:
  explicit QuestionRows(TextConsole& console) : console_(console) {}

  // The text typed at `row`, the row blanked first.
  std::string Typed(int row, const std::string& prompt);

  // Asks until `check` takes the answer typed: nothing (std::nullopt) or a
  // number; other text is refused with "Enter a number".
  template <typename Check>
  auto Ask(int row, const std::string& prompt, Check check) {
    return AskUntilTaken(
        console_, [&] { return Typed(row, prompt); },
        [&](const std::string& typed) {
          using Checking = std::invoke_result_t<Check&, std::optional<double>>;
          if (typed.find_first_not_of(' ') == std::string::npos)
            return check(std::nullopt);
          if (!NumericTextCheck(typed))
            return Checking::Refused("Enter a number");
          return check(NumericTextValue(typed));
        });
  }
  // Any number, or nothing when only Enter was pressed.
  std::optional<double> AskNumber(int row, const std::string& prompt);
  // A month from 1 to 12, or 0; nothing when Enter keeps the value shown.
  std::optional<double> AskMonth(int row, const std::string& prompt, const std::string& refusal);
  // Enter keeps `held`, 0 gives none, an amount `accepted` is taken.
  std::optional<double> AskAmount(int row, const std::string& prompt, std::optional<double> held,
                                  bool (*accepted)(double), const std::string& refusal);
  // Y or N (either case); Enter keeps `held`.
  bool AskYesNo(int row, const std::string& prompt, bool held);
  // The last question answered: row 24 cleared.
  void Accepted();

  TextConsole& console() { return console_; }

 private:
  TextConsole& console_;
};

}  // namespace prepay
