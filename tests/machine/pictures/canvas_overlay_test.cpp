#include "machine/pictures/canvas_overlay.h"

#include <gtest/gtest.h>

#include <string>

namespace prepay {
namespace {

Screen Graph() {
  Screen screen;
  screen.SetMode(DisplayMode::Graphics);
  for (int x = 50; x <= 590; ++x) screen.SetPixel(x, 190, true);
  return screen;
}

TEST(CanvasOverlay, ImageFollowsTheGraphAndGoesWhenTheGraphIsLeft) {
  const struct {
    GraphicsProtocol protocol;
    std::string image;
    std::string removal;
  } cases[] = {
      {GraphicsProtocol::Kitty, "\033_Ga=T,f=100,", "\033_Ga=d,d=I,"},
      // Sixel images cannot be deleted: the screen is erased.
      {GraphicsProtocol::Sixel, "\033P", "\033[2J"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.protocol));
    CanvasOverlay overlay(c.protocol);
    Screen screen = Graph();
    ASSERT_TRUE(overlay.Covers(screen));
    EXPECT_NE(overlay.Place(screen, true, 640, 400).find(c.image), std::string::npos);
    // Unchanged: nothing to send while the graph waits for a key.
    screen.SetCursor(25, 80);
    EXPECT_EQ(overlay.Place(screen, false, 640, 400), "");
    // A new line on the canvas, cells written, a new cell size, a cleared terminal.
    screen.SetPixel(300, 100, true);
    EXPECT_NE(overlay.Place(screen, false, 640, 400).find(c.image), std::string::npos);
    EXPECT_NE(overlay.Place(screen, true, 640, 400).find(c.image), std::string::npos);
    EXPECT_NE(overlay.Place(screen, false, 800, 500).find(c.image), std::string::npos);
    overlay.Forget();
    EXPECT_NE(overlay.Place(screen, false, 800, 500).find(c.image), std::string::npos);

    // Back to the menu.
    screen.SetMode(DisplayMode::Text);
    EXPECT_FALSE(overlay.Covers(screen));
    EXPECT_NE(overlay.Remove().find(c.removal), std::string::npos);
    EXPECT_EQ(overlay.Remove(), "");
    EXPECT_EQ(overlay.Place(screen, true, 640, 400), "");
  }
}

TEST(CanvasOverlay, BrailleNeverWritesAnImage) {
  CanvasOverlay overlay(GraphicsProtocol::Braille);
  const Screen screen = Graph();
  EXPECT_FALSE(overlay.Covers(screen));
  EXPECT_EQ(overlay.Place(screen, true, 640, 400), "");
  EXPECT_EQ(overlay.Remove(), "");
}

}  // namespace
}  // namespace prepay
