/*
 * Checks the conversion from CP437 to Unicode, code by code and for a string that mixes
 * box-drawing bytes with ASCII, which keeps its values.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace prepay {
namespace {

TEST(Cp437, FrameCharactersAndArrowsMapToTheirUnicodeGlyphs) {
  const struct {
    uint8_t code;
    char32_t unicode;
  } cases[] = {{186, U'║'}, {187, U'╗'}, {188, U'╝'}, {200, U'╚'}, {201, U'╔'},
               {205, U'═'}, {24, U'↑'},  {25, U'↓'},  {'A', U'A'}, {32, U' '}};
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.code), c.unicode) << int(c.code);
}

TEST(Cp437, Utf8TextOfMixedBytes) {
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB ok"), "╔═╗ ok");
}

}  // namespace
}  // namespace prepay
