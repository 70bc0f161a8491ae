// A terminal's answer to the graphics queries may come at any moment of a
// session: typed into the title, the input screen or the menu, it changes
// nothing a user sees.
#include <gtest/gtest.h>

#include <string>

#include "support/reference_keys.h"
#include "support/session.h"
#include "support/terminal_input.h"

namespace prepay {
namespace {

constexpr std::string_view kLateAnswer = "\033_Gi=31;OK\033\\\033[?62;4;22c";

struct Played {
  std::optional<int> status;
  std::vector<Screen> screens;
  std::string printed;
};

// The title, the reference loan, report 2 printed, then 99; `answerAt` puts
// the answer before the title's key, inside the client's name, or at the menu.
Played PlayWithAnswer(int answerAt) {
  testing::Session session;
  session.machine.RecordShownScreens();
  auto answer = [&](int place) {
    if (place == answerAt)
      testing::TypeThroughTerminal(session.machine, kLateAnswer);
  };
  answer(0);
  session.machine.Type("x");
  const std::string keys = testing::ReferenceKeys(12);
  const std::size_t name = keys.find("Jane");
  session.machine.Type(keys.substr(0, name + 2));
  answer(1);
  session.machine.Type(keys.substr(name + 2));
  answer(2);
  session.machine.Type("2\nP\n");
  answer(2);
  session.machine.Type("99\n");
  Played played;
  played.status = session.Play();
  played.screens = session.machine.shownScreens();
  played.printed = session.machine.printed();
  return played;
}

TEST(GraphicsAnswerSession, ALateAnswerIsNeverTakenAsKeys) {
  const Played plain = PlayWithAnswer(-1);
  ASSERT_EQ(plain.status, 0);
  for (const int place : {0, 1, 2}) {
    const Played answered = PlayWithAnswer(place);
    EXPECT_EQ(answered.status, 0) << place;
    EXPECT_TRUE(answered.screens == plain.screens) << place;
    EXPECT_EQ(answered.printed, plain.printed) << place;
  }
}

}  // namespace
}  // namespace prepay
