#include "app/driver.h"

#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "app/title_screen.h"
#include "machine/platform/headless_platform.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::Row;
using testing::Rows;

TEST(TitleScreen, DrawsTheFramedBanner) {
  HeadlessPlatform machine;
  TextConsole console(machine);
  machine.Type("\n");
  TitleScreen(console);
  const Screen& screen = console.screen();
  EXPECT_EQ(Row(screen, 2), "");
  EXPECT_EQ(Row(screen, 3), "  \xC9" + std::string(74, '\xCD') + "\xBB");
  EXPECT_EQ(Row(screen, 4), "  \xBA" + std::string(74, ' ') + "\xBA");
  EXPECT_EQ(Row(screen, 8).substr(23, 33), "Optional Payment Plan Calculation");
  EXPECT_EQ(Row(screen, 21).substr(28, 22), "(Press ENTER to begin)");
  EXPECT_EQ(Row(screen, 22), "  \xC8" + std::string(74, '\xCD') + "\xBC");
  const std::string notice = Row(screen, 15);
  EXPECT_EQ(notice.find_first_not_of(' ', 3), 26u);
  EXPECT_LE(notice.find_last_not_of(' ', 76), 76u);
  EXPECT_EQ(console.cursorRow(), 23);
}

// The colours of the banner as each pass drew it, read when the key is polled.
std::vector<int> BackgroundsOfEachPass(HeadlessPlatform& machine) {
  std::vector<int> backgrounds;
  for (const Screen& shown : machine.shownScreens())
    backgrounds.push_back(shown.At(4, 3).background);
  return backgrounds;
}

TEST(TitleScreen, ColoursSwapEveryPassUntilAKeyIsRead) {
  HeadlessPlatform machine;
  TextConsole console(machine);
  machine.RecordShownScreens();
  machine.NoKey(3).Type("x");
  TitleScreen(console);
  // Pass 1 is drawn 7 on 0, then each pass takes the swapped colours.
  EXPECT_EQ(BackgroundsOfEachPass(machine), (std::vector<int>{0, 7, 0, 7}));
}

TEST(TitleScreen, AKeyInTheFirstPassEndsItAfterTheFirstWaitAndNeverShowsInverse) {
  HeadlessPlatform machine;
  TextConsole console(machine);
  machine.RecordShownScreens();
  machine.SetClock(100.0f, 0.25f);
  machine.Extended(scan::F1).Type("n");
  TitleScreen(console);
  EXPECT_EQ(BackgroundsOfEachPass(machine), (std::vector<int>{0}));
  // The extended key is consumed whole; the next key is left for what follows.
  EXPECT_EQ(machine.keysLeft(), 1u);
  EXPECT_GE(machine.idleCount(), 12);
}

TEST(TitleScreen, TheWaitEndsAcrossMidnight) {
  HeadlessPlatform machine;
  TextConsole console(machine);
  machine.SetClock(86398.5f, 0.5f);
  machine.Type("x");
  TitleScreen(console);
  EXPECT_EQ(machine.keysLeft(), 0u);
  EXPECT_LT(machine.idleCount(), 10);
}

// The title sleeps until its blink is due, never past it; the wait for a key
// after it has no end but the key.
TEST(TitleScreen, EachWaitLastsUntilTheBlinkIsDue) {
  using std::chrono::milliseconds;
  HeadlessPlatform machine;
  TextConsole console(machine);
  machine.SetClock(100.0f, 1.0f);
  machine.Type("x").NoKey().Type("y");
  TitleScreen(console);
  EXPECT_EQ(machine.idleLimits(), (std::vector<std::optional<milliseconds>>{
                                      milliseconds{2000}, milliseconds{1000}, milliseconds{1}}));
  EXPECT_EQ(console.WaitForKey(), KeyEvent::Char('y'));
  EXPECT_EQ(machine.idleLimits().back(), std::nullopt);
}

// Once the blink is due by the clock's reading but the reading has not yet
// passed it, the wait lasts until the clock's next step: late in the day a
// single-precision clock steps by 7.8 ms, and a shorter wait woke to the same
// reading again.
TEST(TitleScreen, AWaitForTheClockToPassTheBlinkLastsOneOfItsSteps) {
  using std::chrono::milliseconds;
  HeadlessPlatform machine;
  TextConsole console(machine);
  machine.SetClock(80000.0f, 1.5f);
  machine.Type("x");
  TitleScreen(console);
  EXPECT_EQ(machine.idleLimits(),
            (std::vector<std::optional<milliseconds>>{milliseconds{1500}, milliseconds{8}}));
}

TEST(MainMenu, ShowsTwentyLinesAndThePrompt) {
  HeadlessPlatform machine;
  prepay::Run run(machine);
  machine.Type("99\n");
  EXPECT_EQ(MainMenu(run), MenuOutcome::Exit);
  const Screen& screen = run.console.screen();
  EXPECT_EQ(Row(screen, 2),
            "-----------  Monthly and Optional Payment Comparison Options  -----------");
  EXPECT_EQ(Row(screen, 5), "               1. Display Cover Sheet");
  EXPECT_EQ(Row(screen, 13), "               9. Amortization Schedules");
  EXPECT_EQ(Row(screen, 15), "              10. Enter New Data");
  EXPECT_EQ(Row(screen, 17), "              99. Exit");
  EXPECT_EQ(Row(screen, 19), "             100. Send Form Feed to PRINTER");
  EXPECT_EQ(Row(screen, 21), "     Enter Option Number:? 99");
}

TEST(MainMenu, RefusesWhatIsNotASixteenBitNumber) {
  HeadlessPlatform machine;
  prepay::Run run(machine);
  machine.Type("abc\n40000\n0\n");
  EXPECT_EQ(MainMenu(run), MenuOutcome::Continue);
  const Screen& screen = run.console.screen();
  // The answers scrolled the menu up by three rows.
  EXPECT_EQ(Rows(screen, 18, 23),
            "     Enter Option Number:? abc\n"
            "Redo from start\n"
            "     Enter Option Number:? 40000\n"
            "Overflow\n"
            "Redo from start\n"
            "     Enter Option Number:? 0\n");
}

TEST(MainMenu, FormFeedGoesToThePrinterWithoutAnyChannel) {
  HeadlessPlatform machine;
  prepay::Run run(machine);
  machine.Type("100\n");
  MainMenu(run);
  EXPECT_EQ(machine.printed(), "\f\r\n");
  EXPECT_EQ(run.channel.device(), ReportChannel::Device::None);
  EXPECT_FALSE(machine.Printer().isOpen());
}

TEST(MainMenu, ExitClosesThePrinterChannel) {
  HeadlessPlatform machine;
  prepay::Run run(machine);
  run.channel.Select(ReportChannel::Device::Printer);
  machine.Type("99\n");
  MainMenu(run);
  EndRun(run);
  EXPECT_EQ(run.channel.device(), ReportChannel::Device::None);
  EXPECT_FALSE(machine.Printer().isOpen());
}

}  // namespace
}  // namespace prepay
