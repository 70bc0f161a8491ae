/*
 * Asks questions on given rows and repeats each until its answer can be used. The number questions
 * pass `Ask` a check that answers Taken, Kept or Refused, while AskYesNo checks the raw text
 * itself. An answer left empty is Kept, which leaves row 24 alone, so a screen ends with Accepted
 * to clear it.
 */
#include "data_entry/question_rows.h"

#include "compute/loan_rules.h"
#include "data_entry/message_line.h"

namespace prepay {

std::string QuestionRows::Typed(int row, const std::string& prompt) {
  console_.MoveCursor(row, 1);
  // Wipes the earlier prompt and answer, which may be longer than the new ones.
  console_.PrintSpaces(79);
  console_.MoveCursor(row, 1);
  return console_.PromptText(prompt);
}

std::optional<double> QuestionRows::AskNumber(int row, const std::string& prompt) {
  using Checking = Checked<std::optional<double>>;
  return Ask(row, prompt, [](std::optional<double> typed) {
    // Kept with no number still ends the question: the empty optional is itself the value, unlike
    // the missing value of a refusal.
    return typed ? Checking::Taken(typed) : Checking::Kept(typed);
  });
}

std::optional<double> QuestionRows::AskMonth(int row, const std::string& prompt,
                                             const std::string& refusal) {
  using Checking = Checked<std::optional<double>>;
  return Ask(row, prompt, [&](std::optional<double> typed) {
    if (!typed)
      return Checking::Kept(typed);
    // 0 passes without the month test, and the caller takes it as "none".
    if (*typed == 0 || ThirteenthMonthAccepted(*typed))
      return Checking::Taken(typed);
    return Checking::Refused(refusal);
  });
}

std::optional<double> QuestionRows::AskAmount(int row, const std::string& prompt,
                                              std::optional<double> held, bool (*accepted)(double),
                                              const std::string& refusal) {
  using Checking = Checked<std::optional<double>>;
  return Ask(row, prompt, [&](std::optional<double> typed) {
    if (!typed)
      return Checking::Kept(held);
    // Tested before `accepted`, so 0 clears the amount whatever the limits are.
    if (*typed == 0)
      return Checking::Taken(std::nullopt);
    if (accepted(*typed))
      return Checking::Taken(typed);
    return Checking::Refused(refusal);
  });
}

bool QuestionRows::AskYesNo(int row, const std::string& prompt, bool held) {
  return AskUntilTaken(
      console_, [&] { return Typed(row, prompt); },
      [&](const std::string& typed) {
        const std::size_t first = typed.find_first_not_of(' ');
        if (first == std::string::npos)
          return Checked<bool>::Kept(held);
        const char answer = typed[first];
        // Exactly one character may stand between the blanks: " y " is taken, "yes" is refused.
        if (first == typed.find_last_not_of(' ') &&
            (answer == 'Y' || answer == 'y' || answer == 'N' || answer == 'n'))
          return Checked<bool>::Taken(answer == 'Y' || answer == 'y');
        return Checked<bool>::Refused("Enter Y or N");
      });
}

void QuestionRows::Accepted() {
  ClearMessageLine(console_);
}

}  // namespace prepay
