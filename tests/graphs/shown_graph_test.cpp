#include "graphs/shown_graph.h"

#include <gtest/gtest.h>

#include "platform/headless_platform.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

TEST(KeepShownGraph, APictureThatCouldNotBeKeptIsExplainedOnRow25) {
  HeadlessPlatform machine;
  prepay::Run run(machine);
  run.console.EnterGraphicsMode();
  run.console.MoveCursor(25, 4);
  run.console.PrintPictured("12/1995");

  KeepShownGraph(run, "home-equity");
  EXPECT_EQ(testing::Row(run.console.screen(), 25), "   12/1995");

  machine.SetGraphProblem("Graph not saved: cannot write /x/home-equity.png: Permission denied");
  KeepShownGraph(run, "home-equity");
  EXPECT_EQ(testing::Row(run.console.screen(), 25),
            "Graph not saved: cannot write /x/home-equity.png: Permission denied");
  EXPECT_EQ(testing::Row(run.console.screen(), 24), "");
  EXPECT_EQ(machine.graphsShown(), (std::vector<std::string>{"home-equity", "home-equity"}));
}

}  // namespace
}  // namespace prepay
