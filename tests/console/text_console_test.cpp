/*
 * Drives the text console on a headless machine and reads the results back from its screen cells,
 * cursor and queued keys. Printing, scrolling and clearing come first, then the prompts, which
 * echo what is typed and ask again below a message when an answer cannot be used. Rows and columns
 * count from 1; text scrolls in rows 1 to 24, and row 25 stays where it is.
 */
#include "console/text_console.h"

#include <gtest/gtest.h>

#include "machine/platform/headless_platform.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::Row;

class TextConsoleTest : public ::testing::Test {
 protected:
  // Declared before the console, which is constructed on it and must not outlive it.
  HeadlessPlatform machine;
  TextConsole console{machine};
};

TEST_F(TextConsoleTest, PrintSpacesWritesCountModulo80) {
  const struct {
    int count;
    int endColumn;
  } cases[] = {{78, 79}, {85, 6}, {-5, 1}, {0, 1}, {80, 1}};
  // The count wraps at 80: 85 prints 5 spaces and ends on column 6, and 80 prints none. A negative
  // count prints none either.
  for (const auto& c : cases) {
    console.MoveCursor(3, 1);
    console.PrintSpaces(c.count);
    EXPECT_EQ(console.cursorRow(), 3) << c.count;
    EXPECT_EQ(console.cursorColumn(), c.endColumn) << c.count;
  }
}

TEST_F(TextConsoleTest, AnItemThatDoesNotFitStartsOnTheNextRow) {
  // Ten characters from column 75 would need columns up to 84, so the item moves to the next row
  // as a whole. A single character still fits on column 80.
  console.MoveCursor(5, 75);
  console.PrintText("0123456789");
  EXPECT_EQ(Row(console.screen(), 5), "");
  EXPECT_EQ(Row(console.screen(), 6), "0123456789");

  console.MoveCursor(8, 80);
  console.PrintText("x");
  EXPECT_EQ(console.screen().At(8, 80).code, 'x');
  EXPECT_EQ(Row(console.screen(), 9), "");
}

TEST_F(TextConsoleTest, PicturedOutputWrapsWithoutTheFitCheck) {
  console.MoveCursor(5, 75);
  console.PrintPictured("0123456789");
  // Columns 75 to 80 take six characters, and the other four go on at the start of the next row.
  EXPECT_EQ(Row(console.screen(), 5), std::string(74, ' ') + "012345");
  EXPECT_EQ(Row(console.screen(), 6), "6789");
}

TEST_F(TextConsoleTest, AFullRowFollowedByALineBreakAdvancesOneRow) {
  // Eighty characters fill the row. The line break after them must not count a second time, which
  // would leave row 2 empty.
  console.PrintText(std::string(80, '='), true);
  console.PrintText("next", true);
  EXPECT_EQ(Row(console.screen(), 2), "next");
}

TEST_F(TextConsoleTest, LineBreakOnRow24ScrollsTheTextWindowOnly) {
  console.MoveCursor(1, 1);
  console.PrintText("top", true);
  console.MoveCursor(25, 1);
  console.PrintText("status");
  console.MoveCursor(24, 1);
  console.PrintText("bottom", true);
  // Scrolling moves row 24 up to row 23 and drops row 1, where "top" was. The status text on row
  // 25 is outside the window.
  EXPECT_EQ(Row(console.screen(), 23), "bottom");
  EXPECT_EQ(Row(console.screen(), 24), "");
  EXPECT_EQ(Row(console.screen(), 1), "");
  EXPECT_EQ(Row(console.screen(), 25), "status");
  EXPECT_EQ(console.cursorRow(), 24);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(TextConsoleTest, ClearScreenTakesTheBackgroundColour) {
  console.SetColors(0, 7);
  console.PrintText("x");
  console.ClearScreen();
  EXPECT_EQ(console.screen().At(10, 10).background, 7);
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(TextConsoleTest, PollKeyGivesTheKeyEventsAsTheyWereRead) {
  machine.Extended(scan::Up).Type("a").NoKey();
  EXPECT_EQ(console.PollKey(), KeyEvent::Extended(scan::Up));
  EXPECT_EQ(console.PollKey(), KeyEvent::Char('a'));
  EXPECT_EQ(console.PollKey(), std::nullopt);
}

TEST_F(TextConsoleTest, PromptIntegerAnswers) {
  const struct {
    const char* typed;
    int16_t value;
    int redo;
    int overflow;
  } cases[] = {
      {"12ab\n5\n", 5, 1, 0}, {"40000\n7\n", 7, 1, 1}, {"\n", 0, 0, 0},
      {"  7  \n", 7, 0, 0},   {"1,2\n3\n", 3, 1, 0},   {"-32768\n", -32768, 0, 0},
      {"1 2\n", 12, 0, 0},    {"2.5\n", 2, 0, 0},      {".\n+\n4\n", 4, 2, 0},
  };
  // A number out of the 16-bit range such as 40000 gives both messages, Overflow and Redo from
  // start. Blanks inside a number are skipped, so "1 2" is 12, and a comma makes a second item,
  // which is refused. An empty answer counts as 0.
  for (const auto& c : cases) {
    HeadlessPlatform keys;
    TextConsole prompt(keys);
    keys.Type(c.typed);
    EXPECT_EQ(prompt.PromptInteger("Choice"), c.value) << c.typed;
    int redo = 0, overflow = 0;
    for (int row = 1; row <= 24; ++row) {
      redo += Row(prompt.screen(), row) == "Redo from start";
      overflow += Row(prompt.screen(), row) == "Overflow";
    }
    EXPECT_EQ(redo, c.redo) << c.typed;
    EXPECT_EQ(overflow, c.overflow) << c.typed;
  }
}

TEST_F(TextConsoleTest, PromptIntegerShowsPromptAndEchoAndAsksAgainBelow) {
  // The two backspaces take away the 4 and the x, so the 9 alone is echoed and returned.
  machine.Type("4x\b\b9\n");
  console.MoveCursor(15, 1);
  EXPECT_EQ(console.PromptInteger("     Enter Option Number:"), 9);
  EXPECT_EQ(Row(console.screen(), 15), "     Enter Option Number:? 9");

  machine.Type("abc\n8\n");
  console.PromptInteger("Again");
  EXPECT_EQ(Row(console.screen(), 16), "Again? abc");
  EXPECT_EQ(Row(console.screen(), 17), "Redo from start");
  EXPECT_EQ(Row(console.screen(), 18), "Again? 8");
  EXPECT_EQ(console.cursorRow(), 19);
}

TEST_F(TextConsoleTest, PromptNumberGivesDoublesAndAnEmptyPromptShowsOnlyTheMark) {
  machine.Type("-0.001\n");
  EXPECT_DOUBLE_EQ(console.PromptNumber(""), -0.001);
  EXPECT_EQ(Row(console.screen(), 1), "? -0.001");
  machine.Type("99999\n");
  EXPECT_DOUBLE_EQ(console.PromptNumber(""), 99999.0);
}

TEST_F(TextConsoleTest, PromptTextAnswers) {
  const struct {
    const char* typed;
    const char* answer;
    int redo;
  } cases[] = {
      {"  S  \n", "S", 0},      {"\n", "", 0},
      {"s,p\nP\n", "P", 1},     {"\"a, b\"\n", "a, b", 0},
      {"\"x\" y\nz\n", "z", 1}, {"yes please\n", "yes please", 0},
  };
  // Blanks around an answer are dropped and those inside it kept. A comma is refused unless quotes
  // enclose it, and so is text after a closing quote.
  for (const auto& c : cases) {
    HeadlessPlatform keys;
    TextConsole prompt(keys);
    keys.Type(c.typed);
    EXPECT_EQ(prompt.PromptText("Enter S or P:"), c.answer) << c.typed;
    int redo = 0;
    for (int row = 1; row <= 24; ++row) redo += Row(prompt.screen(), row) == "Redo from start";
    EXPECT_EQ(redo, c.redo) << c.typed;
  }
}

TEST_F(TextConsoleTest, SwitchingModeClearsTheScreenAndCanvas) {
  console.PrintText("text");
  console.EnterGraphicsMode();
  EXPECT_EQ(console.screen().mode(), DisplayMode::Graphics);
  EXPECT_EQ(Row(console.screen(), 1), "");
  console.screen().SetPixel(3, 3, true);
  console.LeaveGraphicsMode();
  EXPECT_FALSE(console.screen().Pixel(3, 3));
  EXPECT_EQ(console.screen().mode(), DisplayMode::Text);
}

TEST_F(TextConsoleTest, WaitForKeyIdlesBetweenEmptyPolls) {
  machine.NoKey(3).Type("k");
  console.WaitForKey();
  // One idle call for each of the three polls that found nothing, and none for the poll that got
  // the key.
  EXPECT_EQ(machine.idleCount(), 3);
  EXPECT_EQ(machine.keysLeft(), 0u);
}

}  // namespace
}  // namespace prepay
