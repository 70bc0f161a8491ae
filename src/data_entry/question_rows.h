#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/text_console.h"

namespace prepay {

// What was typed at a question: nothing (keep), or a number.
struct Answer {
  bool empty = true;
  double value = 0;
};

// Questions each at a row of its own, refusals on the message line: the
// screens of choice 11's goals and of mortgage insurance and the recast.
class QuestionRows {
 public:
  explicit QuestionRows(TextConsole& console) : console_(console) {}

  // Asks until the answer is empty or a number.
  Answer Ask(int row, const std::string& prompt);
  // Asks until the answer is empty, Y or N (either case); true for Y.
  std::optional<bool> AskYesNo(int row, const std::string& prompt);
  void Refuse(std::string_view why);
  void Accepted();

 private:
  std::string Typed(int row, const std::string& prompt);

  TextConsole& console_;
};

}  // namespace prepay
