#include "data_entry/question_rows.h"

#include "data_entry/message_line.h"
#include "data_entry/numeric_text.h"

namespace prepay {

std::string QuestionRows::Typed(int row, const std::string& prompt) {
  console_.MoveCursor(row, 1);
  console_.PrintSpaces(79);
  console_.MoveCursor(row, 1);
  return console_.PromptText(prompt);
}

Answer QuestionRows::Ask(int row, const std::string& prompt) {
  for (;;) {
    const std::string typed = Typed(row, prompt);
    if (typed.find_first_not_of(' ') == std::string::npos)
      return {};
    if (NumericTextCheck(typed)) {
      ClearMessageLine(console_);
      return {false, NumericTextValue(typed)};
    }
    ShowMessage(console_, "Enter a number");
  }
}

std::optional<bool> QuestionRows::AskYesNo(int row, const std::string& prompt) {
  for (;;) {
    const std::string typed = Typed(row, prompt);
    const std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string::npos)
      return std::nullopt;
    const std::size_t last = typed.find_last_not_of(' ');
    if (first == last && (typed[first] == 'Y' || typed[first] == 'y' || typed[first] == 'N' ||
                          typed[first] == 'n')) {
      ClearMessageLine(console_);
      return typed[first] == 'Y' || typed[first] == 'y';
    }
    ShowMessage(console_, "Enter Y or N");
  }
}

void QuestionRows::Refuse(std::string_view why) {
  ShowMessage(console_, why);
}

void QuestionRows::Accepted() {
  ClearMessageLine(console_);
}

}  // namespace prepay
