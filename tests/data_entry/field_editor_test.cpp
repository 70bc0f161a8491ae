/*
 * Drives FieldEditor with keys queued on a headless machine and checks the text it returns, the
 * key that ended the field and the cells it leaves on the screen. A test queues its keys first,
 * then calls Edit, which runs one field until an ending key arrives or the queue is empty. A false
 * Edit is used to look at a half-typed field, where only the screen can be checked. Screen
 * contents carry over from one Edit to the next within a test.
 */
#include "data_entry/field_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data_entry/numeric_text.h"
#include "machine/platform/headless_platform.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::Row;

class FieldEditorTest : public ::testing::Test {
 protected:
  // Edits a field at (5, 10), or the given place; false when the keys ran out
  // first, which leaves the field as the user saw it.
  bool Edit(int16_t column = 10, int16_t lastColumn = kScreenColumns) {
    try {
      result = FieldEditor(console, {5, column, lastColumn});
      return true;
    } catch (const SessionEnded&) {
      // Text and End read the result without checking it, so a failed edit clears it instead of
      // leaving the previous field's answer, and tests assert Edit first.
      result.reset();
      return false;
    }
  }
  std::string Text() const { return result->text; }
  FieldEnd End() const { return result->end; }
  int CursorColumn() const { return console.screen().cursorColumn(); }

  HeadlessPlatform machine;
  // Built from machine, so it must stay declared after it.
  TextConsole console{machine};
  std::optional<FieldResult> result;
};

TEST_F(FieldEditorTest, EnterOrTabOnAnEmptyField) {
  machine.Type("\n");
  ASSERT_TRUE(Edit());
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(End(), FieldEnd::Enter);

  machine.Type("\t");
  ASSERT_TRUE(Edit());
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(End(), FieldEnd::Tab);
}

TEST_F(FieldEditorTest, TypingOverwritesTheScreenAndBackspaceBlanksTwoCells) {
  console.MoveCursor(5, 10);
  console.PrintText("XXXXXX");
  machine.Type("ab");
  ASSERT_FALSE(Edit());
  EXPECT_EQ(Row(console.screen(), 5), std::string(9, ' ') + "abXXXX");

  machine.Type("ab\b");
  ASSERT_FALSE(Edit());
  // Column 10 keeps the a; backspace blanks the b in 11 and the X under the cursor in 12, so three
  // of the six X remain.
  EXPECT_EQ(Row(console.screen(), 5), std::string(9, ' ') + "a  XXX");
  EXPECT_EQ(CursorColumn(), 11);
}

TEST_F(FieldEditorTest, BackspaceEditsOnlyTheEnd) {
  machine.Type("12\b3");
  ASSERT_FALSE(Edit());
  EXPECT_EQ(CursorColumn(), 12);
  machine.Type("12\b3\n");
  ASSERT_TRUE(Edit());
  EXPECT_EQ(Text(), "13");
}

TEST_F(FieldEditorTest, BackspaceWithNothingTypedLeavesTheScreenAlone) {
  console.MoveCursor(5, 9);
  console.PrintText(" 360 ");
  machine.Type("\b\b\n");
  ASSERT_TRUE(Edit());
  EXPECT_EQ(Text(), "");
  // Nothing was typed, so neither backspace may blank the 3 in column 10. Row drops the blank
  // printed in column 13.
  EXPECT_EQ(Row(console.screen(), 5), std::string(8, ' ') + " 360");
}

TEST_F(FieldEditorTest, OtherKeysAreIgnoredAndTypingGoesOn) {
  machine.Type("1");
  for (uint8_t scanCode : {scan::F1, scan::Left, scan::Right, scan::Delete, scan::F10, scan::F12}) {
    machine.Extended(scanCode);
  }
  for (uint8_t code : {27, 1, 2, 31, 127}) machine.Press(KeyEvent::Char(code));
  machine.Type("2\n");
  ASSERT_TRUE(Edit());
  EXPECT_EQ(Text(), "12");
  EXPECT_EQ(End(), FieldEnd::Enter);
}

// The code page's letters (a name's é and ñ) are typed like any other.
TEST_F(FieldEditorTest, LettersBeyondAsciiAreTypedAsTheirCode) {
  // The literal is split because the e after \xa4 would be read as another hex digit.
  machine.Type(
      "Jos\x82 Nu\xa4"
      "ez\n");
  ASSERT_TRUE(Edit());
  EXPECT_EQ(Text(),
            "Jos\x82 Nu\xa4"
            "ez");
  EXPECT_EQ(console.screen().At(5, 13).code, 0x82);
}

TEST_F(FieldEditorTest, EachNavigationKeyEndsTheFieldAndSaysWhichItWas) {
  const struct {
    uint8_t scanCode;
    FieldEnd end;
  } cases[] = {
      {73, FieldEnd::PageUp},   {81, FieldEnd::PageDown}, {71, FieldEnd::Home},
      {15, FieldEnd::ShiftTab}, {72, FieldEnd::Up},       {80, FieldEnd::Down},
      {79, FieldEnd::End},      {82, FieldEnd::Insert},
  };
  for (const auto& c : cases) {
    machine.Type("500").Extended(c.scanCode);
    ASSERT_TRUE(Edit()) << int{c.scanCode};
    EXPECT_EQ(Text(), "500") << int{c.scanCode};
    EXPECT_EQ(End(), c.end) << int{c.scanCode};
  }
}

TEST_F(FieldEditorTest, ANewFieldStartsWithNoTextAndNoKey) {
  // Both edits draw on this one queue: the first takes 7 and PgDn, the second only Enter.
  machine.Type("7").Extended(scan::PageDown).Type("\n");
  ASSERT_TRUE(Edit());
  ASSERT_TRUE(Edit());
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(End(), FieldEnd::Enter);
}

TEST_F(FieldEditorTest, AFieldReachingColumn80RefusesFurtherKeys) {
  // Columns 75 to 80 hold six characters, so g and h are dropped and the cursor waits on 80
  // instead of wrapping to row 6.
  machine.Type("abcdefgh");
  ASSERT_FALSE(Edit(75));
  EXPECT_EQ(Row(console.screen(), 5), std::string(74, ' ') + "abcdef");
  EXPECT_EQ(Row(console.screen(), 6), "");
  EXPECT_EQ(console.screen().cursorRow(), 5);
  EXPECT_EQ(console.screen().cursorColumn(), 80);

  // Backspace on the full field removes the last character only.
  machine.Type("abcdef\b\n");
  ASSERT_TRUE(Edit(75));
  EXPECT_EQ(Text(), "abcde");
  EXPECT_EQ(console.screen().At(5, 80).code, ' ');
}

TEST_F(FieldEditorTest, AFieldWithALastColumnStopsBeforeWhatFollows) {
  console.MoveCursor(5, 13);
  console.PrintText("Day:");
  machine.Type("1234\b\n");
  // Columns 10 to 12 take 123 and refuse the 4; backspace then blanks only column 12, as a second
  // blank would erase the D in 13.
  ASSERT_TRUE(Edit(10, 12));
  EXPECT_EQ(Text(), "12");
  EXPECT_EQ(Row(console.screen(), 5), std::string(9, ' ') + "12 Day:");
}

TEST_F(FieldEditorTest, TheNumericCheckReadsTheEditedText) {
  machine.Type(" 12.5\n");
  ASSERT_TRUE(Edit());
  EXPECT_TRUE(NumericTextCheck(Text()));
  machine.Type("12 .5\n");
  ASSERT_TRUE(Edit());
  EXPECT_FALSE(NumericTextCheck(Text()));
}

}  // namespace
}  // namespace prepay
