#include "data_entry/prompted_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/platform/headless_platform.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::Row;

// Answers checked in turn, each outcome named by the answer: "taken", "kept",
// "refused" (row 24 says "no: ANSWER") or anything else, asked again.
Checked<std::string> Check(const std::string& answer) {
  if (answer == "taken")
    return Checked<std::string>::Taken(answer);
  if (answer == "kept")
    return Checked<std::string>::Kept(answer);
  if (answer.rfind("refused", 0) == 0)
    return Checked<std::string>::Refused("no: " + answer);
  return Checked<std::string>::AskedAgain();
}

// Row 24 as the field ends, after what an earlier screen left there.
TEST(AskUntilTaken, RefusalsShowOnRow24UntilAnAnswerIsTaken) {
  const struct {
    std::vector<std::string> answers;
    std::string messageRow;
  } cases[] = {
      {{"taken"}, ""},
      {{"kept"}, "earlier"},
      {{"refused 1", "taken"}, ""},
      {{"refused 1", "kept"}, "no: refused 1"},
      {{"refused 1", "again", "kept"}, "no: refused 1"},
      {{"refused long", "refused", "kept"}, "no: refused"},
      {{"again", "again", "kept"}, "earlier"},
  };
  for (const auto& c : cases) {
    HeadlessPlatform machine;
    TextConsole console(machine);
    ShowMessage(console, "earlier");
    std::size_t read = 0;
    const std::string value = AskUntilTaken(
        console, [&] { return c.answers.at(read++); }, Check);
    EXPECT_EQ(value, c.answers.back());
    EXPECT_EQ(read, c.answers.size());
    EXPECT_EQ(Row(console.screen(), kMessageRow), c.messageRow) << c.answers.front();
  }
}

}  // namespace
}  // namespace prepay
