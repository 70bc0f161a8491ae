#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "console/text_console.h"
#include "data_entry/message_line.h"

namespace prepay {

// What a field's check makes of one answer: the value it ends with, or a
// refusal, after which the field is asked again.
template <typename Value>
class Checked {
 public:
  // The answer gives the value; row 24 is cleared of any refusal.
  static Checked Taken(Value value) { return Checked(std::move(value), true, std::nullopt); }
  // The value the field ends with, while row 24 stays as it is.
  static Checked Kept(Value value) { return Checked(std::move(value), false, std::nullopt); }
  // Asked again, row 24 telling why.
  static Checked Refused(std::string why) { return Checked(std::nullopt, false, std::move(why)); }
  // Asked again, row 24 as it is.
  static Checked AskedAgain() { return Checked(std::nullopt, false, std::nullopt); }

  const std::optional<Value>& value() const { return value_; }
  bool clearsMessage() const { return clearsMessage_; }
  const std::optional<std::string>& why() const { return why_; }

 private:
  Checked(std::optional<Value> value, bool clearsMessage, std::optional<std::string> why)
      : value_(std::move(value)), clearsMessage_(clearsMessage), why_(std::move(why)) {}

  std::optional<Value> value_;
  bool clearsMessage_ = false;
  std::optional<std::string> why_;
};

// The field every data-entry screen asks for until its answer is right: `read`
// takes one answer from the keyboard, `check` takes it, keeps the value or
// refuses it with the words row 24 shows before the field is asked again.
template <typename Read, typename Check>
auto AskUntilTaken(TextConsole& console, Read read, Check check) {
  for (;;) {
    auto checked = check(read());
    if (checked.value()) {
      if (checked.clearsMessage())
        ClearMessageLine(console);
      return *checked.value();
    }
    if (checked.why())
      ShowMessage(console, *checked.why());
  }
}

}  // namespace prepay
