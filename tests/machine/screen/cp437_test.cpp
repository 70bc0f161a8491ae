#include "machine/screen/cp437.h"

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

// Names are kept as UTF-8 and shown in the code page: a letter it has becomes
// its code, one it lacks (and anything that is not UTF-8) the replacement.
TEST(Cp437, Utf8LettersBecomeTheirCodeOrTheReplacement) {
  const struct {
    const char* utf8;
    const char* cp437;
  } cases[] = {{"Jos\u00e9 Nu\u00f1ez",
                "Jos\x82 Nu\xa4"
                "ez"},
               {"M\u00fcller", "M\x81ller"},
               {"\u0141ukasz", "?ukasz"},
               {"a\tb", "a?b"},
               {"\xff\xc3", "??"},
               {"\xc0\xa9", "??"}};
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
  EXPECT_EQ(Cp437ToUtf8(Utf8ToCp437("Fran\u00e7ois \u00c5ngstr\u00f6m")),
            "Fran\u00e7ois \u00c5ngstr\u00f6m");
}

}  // namespace
}  // namespace prepay
