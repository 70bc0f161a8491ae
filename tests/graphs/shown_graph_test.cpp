#include "graphs/shown_graph.h"

#include <gtest/gtest.h>

#include "platform/headless_platform.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

TEST(KeepShownGraph, APictureThatCouldNotBeKeptIsExplainedOnRow25) {
  HeadlessPlatform machine;
  TextConsole console(machine);
  console.EnterGraphicsMode();
  console.MoveCursor(25, 4);
  console.PrintPictured("12/1995");

  KeepShownGraph(console, "home-equity");
  EXPECT_EQ(testing::Row(console.screen(), 25), "   12/1995");

  machine.SetGraphProblem("Graph not saved: cannot write /x/home-equity.png: Permission denied");
  KeepShownGraph(console, "home-equity");
  EXPECT_EQ(testing::Row(console.screen(), 25),
            "Graph not saved: cannot write /x/home-equity.png: Permission denied");
  EXPECT_EQ(testing::Row(console.screen(), 24), "");
  EXPECT_EQ(machine.graphsShown(), (std::vector<std::string>{"home-equity", "home-equity"}));
}

}  // namespace
}  // namespace prepay
