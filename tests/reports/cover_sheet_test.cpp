/*
 * Runs the cover sheet on a simulated machine and reads the result back from the console's screen
 * rows. Each run types a single key beforehand, fills in the plan's name and address, calls the
 * report once and compares whole rows. Rows and columns count from 1.
 */
#include "reports/cover_sheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "machine/platform/headless_platform.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::Row;

TEST(CoverSheet, AddressesTheClientOnRowsOneToTwentyThreeAndWaitsForOneKey) {
  HeadlessPlatform machine;
  machine.Type("x");
  TextConsole console(machine);
  const auto plan = std::make_unique<LoanPlan>();
  plan->terms.clientName = "Pat Homeowner";
  plan->terms.streetAddress = "12 Elm Street";
  // Text already on the screen makes the empty rows checked below show that the sheet clears it
  // first.
  console.PrintText("left over from the menu", true);

  CoverSheet(console, *plan);

  const Screen& screen = console.screen();
  EXPECT_EQ(machine.keysLeft(), 0u);
  EXPECT_EQ(Row(screen, 1), "");
  EXPECT_EQ(Row(screen, 4), "                       Personal Optional Payment Plan");
  EXPECT_EQ(Row(screen, 6), "                         Prepared Specifically For:");
  EXPECT_EQ(Row(screen, 8), std::string(32, ' ') + "Pat Homeowner");
  EXPECT_EQ(Row(screen, 10), "                                For Home At:");
  EXPECT_EQ(Row(screen, 12), std::string(32, ' ') + "12 Elm Street");
  for (int row : {2, 3, 5, 7, 9, 11, 13, 14, 15, 16, 24, 25})
    EXPECT_EQ(Row(screen, row), "") << row;
  for (int row = 17; row <= 23; ++row) {
    const std::string line = Row(screen, row);
    const std::size_t indent = line.find_first_not_of(' ');
    // On a blank row find_first_not_of returns npos, which passes this lower bound but fails the
    // upper one, so rows 17 to 23 must each hold text.
    EXPECT_GE(indent, 7u) << row;
    EXPECT_LE(indent, 20u) << row;
  }
  EXPECT_EQ(console.cursorRow(), 24);
  EXPECT_EQ(machine.printed(), "");
}

TEST(CoverSheet, CentresNameAndAddressWithHalvesToEven) {
  struct Case {
    std::size_t length;
    int startColumn;  // 0: nothing on the row
  };
  // The expected columns equal 39 minus half the length, halves rounded to even: 9 gives 39 - 4 =
  // 35, while 11 and 13 both give 39 - 6 = 33.
  for (const Case& c : {Case{0, 0}, Case{9, 35}, Case{10, 34}, Case{11, 33}, Case{13, 33},
                        Case{15, 31}, Case{77, 1}}) {
    HeadlessPlatform machine;
    machine.Type("x");
    TextConsole console(machine);
    const std::string text(c.length, 'N');
    const auto plan = std::make_unique<LoanPlan>();
    plan->terms.clientName = text;
    plan->terms.streetAddress = text;

    CoverSheet(console, *plan);

    // Column 0 needs its own branch, because 0 - 1 cast to size_t would ask for an impossibly long
    // string.
    const std::string expected =
        c.startColumn == 0 ? ""
                           : std::string(static_cast<std::size_t>(c.startColumn - 1), ' ') + text;
    EXPECT_EQ(Row(console.screen(), 8), expected) << "length " << c.length;
    EXPECT_EQ(Row(console.screen(), 12), expected) << "length " << c.length;
    EXPECT_EQ(Row(console.screen(), 10), "                                For Home At:");
  }
}

}  // namespace
}  // namespace prepay
