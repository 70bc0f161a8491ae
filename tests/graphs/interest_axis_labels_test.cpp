#include "graphs/interest_axis_labels.h"

#include <gtest/gtest.h>

#include "machine/platform/headless_platform.h"
#include "model/picture_formatter.h"
#include "support/graph_capture.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

TEST(InterestAxisLabelsTest, HeightsGoToTheNearestRowHalvesToEven) {
  const struct {
    double y;
    int row;
  } cases[] = {{188, 24}, {180, 22}, {190, 24}, {10, 1}, {183.9, 23}};
  for (const auto& c : cases) EXPECT_EQ(TextRowNearest(c.y), c.row) << c.y;
}

// Writing only the last label of each row leaves the screen exactly as writing
// every label in turn does, also where the labels outgrow the picture and run
// on into the next row.
TEST(InterestAxisLabelsTest, LargeTotalsLeaveWhatEveryLabelInTurnWouldLeave) {
  for (const double total : {1.0e6, 2.345e7, 1.002e9}) {
    const double yScale = 180 / total;
    HeadlessPlatform machine;
    TextConsole fast(machine);
    TextConsole slow(machine);
    fast.EnterGraphicsMode();
    slow.EnterGraphicsMode();
    GraphText fastText(fast);
    InterestAxisLabels(fastText, total, yScale);
    GraphText slowText(slow);
    for (double v = 0; v <= total; v += 100000) {
      slowText.MoveTo(TextRowNearest(190 - v * yScale), 71);
      slowText.Pictured(Picture("$$###,###", v));
    }
    EXPECT_EQ(testing::Rows(fast.screen()), testing::Rows(slow.screen())) << total;
    EXPECT_EQ(testing::CanvasHash(fast.screen()), testing::CanvasHash(slow.screen())) << total;
  }
}

}  // namespace
}  // namespace prepay
