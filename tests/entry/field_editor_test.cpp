/*
 * Queues keys on a headless machine, runs the field editor over them, then checks the text,
 * navigation flags, cursor and screen cells it leaves. Keys must be queued before Edit, which
 * places the field and runs the editor once; Text and FlagsSet then read run.entry, so they
 * describe the latest Edit. The machine and the run last for a whole test, so a second Edit starts
 * on the screen the first one left.
 */
#include "entry/field_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "entry/numeric_text.h"
#include "platform/headless_platform.h"
#include "shell/run.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::Row;

class FieldEditorTest : public ::testing::Test {
 protected:
  // Edits a field at (5, 10), or the given place; false when the keys ran out first.
  bool Edit(int16_t column = 10, int16_t lastColumn = ScreenColumns) {
    run.entry.fieldRow = 5;
    run.entry.fieldColumn = column;
    try {
      FieldEditor(run, lastColumn);
      return true;
    } catch (const SessionEnded&) {
      // Running out of keys is a normal outcome here: it lets a test look at the text, screen and
      // cursor of a field that no key has ended yet.
      return false;
    }
  }
  std::string Text() const { return run.entry.fieldText; }
  int FlagsSet() const {
    const NavigationKeys& k = run.entry.keys;
    // With flags of 0 or 1 the sum counts those set, so a sum of 1 beside the expected flag shows
    // that no other was raised.
    return k.endKey + k.homeKey + k.pageUpKey + k.pageDownKey + k.tabKey + k.shiftTabKey + k.upKey +
           k.downKey + k.insKey;
  }

  // Must stay above run, which is built from it: members are initialised in the order they are
  // declared.
  HeadlessPlatform machine;
  prepay::Run run{machine};
};

TEST_F(FieldEditorTest, EnterOrTabOnAnEmptyField) {
  machine.Type("\n");
  ASSERT_TRUE(Edit());
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(FlagsSet(), 0);

  machine.Type("\t");
  ASSERT_TRUE(Edit());
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(run.entry.keys.tabKey, 1);
  EXPECT_EQ(FlagsSet(), 1);
}

TEST_F(FieldEditorTest, TypingOverwritesTheScreenAndBackspaceBlanksTwoCells) {
  run.console.MoveCursor(5, 10);
  run.console.PrintText("XXXXXX");
  machine.Type("ab");
  ASSERT_FALSE(Edit());
  EXPECT_EQ(Row(run.console.screen(), 5), std::string(9, ' ') + "abXXXX");

  // The row still shows abXXXX. After "ab" the cursor is at column 12; backspace blanks columns 11
  // and 12, so the first X goes too.
  machine.Type("ab\b");
  ASSERT_FALSE(Edit());
  EXPECT_EQ(Row(run.console.screen(), 5), std::string(9, ' ') + "a  XXX");
  EXPECT_EQ(Text(), "a");
  EXPECT_EQ(run.entry.cursorColumn, 11);
}

TEST_F(FieldEditorTest, BackspaceEditsOnlyTheEnd) {
  machine.Type("12\b3\n");
  ASSERT_TRUE(Edit());
  EXPECT_EQ(Text(), "13");
  EXPECT_EQ(run.entry.cursorColumn, 12);
}

TEST_F(FieldEditorTest, BackspaceWithNothingTypedLeavesTheScreenAlone) {
  run.console.MoveCursor(5, 9);
  run.console.PrintText(" 360 ");
  machine.Type("\b\b\n");
  ASSERT_TRUE(Edit());
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(Row(run.console.screen(), 5), std::string(8, ' ') + " 360");
}

TEST_F(FieldEditorTest, OtherKeysAreIgnoredAndTypingGoesOn) {
  machine.Type("1");
  for (uint8_t scanCode : {scan::F1, scan::Left, scan::Right, scan::Delete, scan::F10, scan::F12}) {
    machine.Extended(scanCode);
  }
  for (uint8_t code : {27, 1, 2, 31, 127, 128, 200, 255}) machine.Press(KeyEvent::Char(code));
  machine.Type("2\n");
  ASSERT_TRUE(Edit());
  EXPECT_EQ(Text(), "12");
  EXPECT_EQ(FlagsSet(), 0);
}

TEST_F(FieldEditorTest, EachNavigationKeyEndsTheFieldWithItsOwnFlag) {
  const struct {
    uint8_t scanCode;
    int16_t NavigationKeys::*flag;
  } cases[] = {
      {73, &NavigationKeys::pageUpKey}, {81, &NavigationKeys::pageDownKey},
      {71, &NavigationKeys::homeKey},   {15, &NavigationKeys::shiftTabKey},
      {72, &NavigationKeys::upKey},     {80, &NavigationKeys::downKey},
      {79, &NavigationKeys::endKey},    {82, &NavigationKeys::insKey},
  };
  for (const auto& c : cases) {
    // A flag left over from the case before would make the sum 2, so the loop also shows that each
    // field starts clear.
    machine.Type("500").Extended(c.scanCode);
    ASSERT_TRUE(Edit()) << int{c.scanCode};
    EXPECT_EQ(Text(), "500") << int{c.scanCode};
    EXPECT_EQ(run.entry.keys.*c.flag, 1) << int{c.scanCode};
    EXPECT_EQ(FlagsSet(), 1) << int{c.scanCode};
  }
}

TEST_F(FieldEditorTest, ANewFieldStartsWithNoTextAndNoFlags) {
  // Both fields are queued at once: the first Edit stops at Page Down and leaves the Enter for the
  // second.
  machine.Type("7").Extended(scan::PageDown).Type("\n");
  ASSERT_TRUE(Edit());
  ASSERT_TRUE(Edit());
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(FlagsSet(), 0);
}

TEST_F(FieldEditorTest, AFieldReachingColumn80RefusesFurtherKeys) {
  // Columns 75 to 80 hold six characters, so g and h are refused and the cursor stays on column 80
  // instead of wrapping to row 6.
  machine.Type("abcdefgh");
  ASSERT_FALSE(Edit(75));
  EXPECT_EQ(Text(), "abcdef");
  EXPECT_EQ(Row(run.console.screen(), 5), std::string(74, ' ') + "abcdef");
  EXPECT_EQ(Row(run.console.screen(), 6), "");
  EXPECT_EQ(run.console.screen().cursorRow(), 5);
  EXPECT_EQ(run.console.screen().cursorColumn(), 80);

  // Backspace on the full field removes the last character only.
  machine.Type("abcdef\b\n");
  ASSERT_TRUE(Edit(75));
  EXPECT_EQ(Text(), "abcde");
  EXPECT_EQ(run.console.screen().At(5, 80).code, ' ');
}

TEST_F(FieldEditorTest, AFieldWithALastColumnStopsBeforeWhatFollows) {
  run.console.MoveCursor(5, 13);
  run.console.PrintText("Day:");
  // Columns 10 to 12 take 1, 2 and 3; the 4 is refused. Backspace then removes the 3 without
  // blanking the D in column 13.
  machine.Type("1234\b\n");
  ASSERT_TRUE(Edit(10, 12));
  EXPECT_EQ(Text(), "12");
  EXPECT_EQ(Row(run.console.screen(), 5), std::string(9, ' ') + "12 Day:");
}

TEST_F(FieldEditorTest, TheNumericCheckReadsTheEditedText) {
  machine.Type(" 12.5\n");
  ASSERT_TRUE(Edit());
  NumericTextCheck(run);
  EXPECT_EQ(run.entry.isNumeric, 1);
  // A blank before the number is accepted, one inside it is not.
  machine.Type("12 .5\n");
  ASSERT_TRUE(Edit());
  NumericTextCheck(run);
  EXPECT_EQ(run.entry.isNumeric, 0);
}

}  // namespace
}  // namespace prepay
