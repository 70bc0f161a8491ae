/*
 * Checks how a printer failure is put on row 24 and how the row is given back afterwards. The line
 * is the target, the reason and the key hint, fitted into 79 columns by cutting out the middle of
 * whichever part is too long.
 */
#include "console/printer_status.h"

#include <gtest/gtest.h>

#include "machine/platform/headless_platform.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

// 200 characters, with different letters at the two ends so that a test can tell which end of the
// path was kept.
const std::string kLongPath = "/" + std::string(98, 'a') + "/" + std::string(100, 'b');

TEST(PrinterStatus, ALineFitsItsRowWithTheReasonAndTheHint) {
  const struct {
    std::string target;
    std::string rest;
    std::string line;
  } cases[] = {
      {"lp.txt", " cannot be opened: Permission denied",
       "Printer lp.txt cannot be opened: Permission denied (press a key)"},
      {kLongPath, " cannot be opened: No such file or directory",
       "Printer /aaaa...bbbbb cannot be opened: No such file or directory (press a key)"},
      {"|lp", " failed: status 1: " + std::string(100, 'e') + "end",
       "Printer |lp failed: status 1: " + std::string(7, 'e') + "..." + std::string(22, 'e') +
           "end (press a key)"},
  };
  // In the second case the fixed text takes 8 + 44 + 14 = 66 columns, so 13 are left for the path:
  // five characters, three dots, five characters. In the third the short target stays whole and
  // the reason is cut to 54.
  for (const auto& c : cases) {
    const std::string line = FitPrinterLine(c.target, c.rest, " (press a key)");
    EXPECT_EQ(line, c.line);
    EXPECT_LE(line.size(), 79u);
  }
}

// Fails every open, as a missing folder does.
class RefusingSink : public MemorySink {
 public:
  RefusingSink() : MemorySink(std::make_shared<std::string>()) {}
  Status Open() override { return Error{"No such file or directory"}; }
};

TEST(PrinterStatus, AProblemWaitsForAKeyOnRow24ThenTheRowComesBack) {
  HeadlessPlatform machine(std::make_unique<RefusingSink>(), PrinterCharset::Utf8, kLongPath);
  TextConsole console(machine);
  machine.RecordShownScreens();
  console.MoveCursor(24, 1);
  console.PrintText("a closing line");
  // The write is what makes the sink try to open and fail; before it there is no problem to show.
  machine.Printer().Write("x");
  // The key is queued ahead of the call, because the wait inside it would otherwise run out of
  // input.
  machine.Type(" ");
  ShowPrinterProblem(console, machine.Printer());
  ASSERT_EQ(machine.shownScreens().size(), 1u);
  const std::string shown = testing::Row(machine.shownScreens()[0], 24);
  EXPECT_LE(shown.size(), 79u);
  EXPECT_EQ(shown.substr(0, 13), "Printer /aaaa");
  EXPECT_NE(shown.find("...bbbbb cannot be opened: No such file or directory (press a key)"),
            std::string::npos);
  EXPECT_EQ(testing::Row(console.screen(), 24), "a closing line");
  // The closing line has 14 characters, so the cursor belongs on column 15 again.
  EXPECT_EQ(console.cursorColumn(), 15);
}

}  // namespace
}  // namespace prepay
