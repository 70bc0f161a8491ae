/*
 * Checks when KeepShownGraph writes on the screen: row 25 stays as it was without a keeper or
 * after a successful save, and a failure replaces it with the keeper's message.
 */
#include "graphs/shown_graph.h"

#include <gtest/gtest.h>

#include "machine/platform/headless_platform.h"
#include "support/graph_capture.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

TEST(KeepShownGraph, APictureThatCouldNotBeKeptIsExplainedOnRow25) {
  HeadlessPlatform machine;
  TextConsole console(machine);
  console.EnterGraphicsMode();
  console.MoveCursor(25, 4);
  console.PrintPictured("12/1995");

  testing::GraphCapture keeper;
  KeepShownGraph(console, nullptr, "home-equity");
  KeepShownGraph(console, &keeper, "home-equity");
  EXPECT_EQ(testing::Row(console.screen(), 25), "   12/1995");

  keeper.problem = "Graph not saved: cannot write /x/home-equity.png: Permission denied";
  KeepShownGraph(console, &keeper, "home-equity");
  EXPECT_EQ(testing::Row(console.screen(), 25),
            "Graph not saved: cannot write /x/home-equity.png: Permission denied");
  // Had the message scrolled the screen, the old row 25 would stand here.
  EXPECT_EQ(testing::Row(console.screen(), 24), "");
  // The call without a keeper records nothing; the failed one does.
  EXPECT_EQ(keeper.names, (std::vector<std::string>{"home-equity", "home-equity"}));
}

}  // namespace
}  // namespace prepay
