#include "machine/screen/cp437.h"

#include <gtest/gtest.h>

#include <string>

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

// Capitals give their small letters across the code page, where it has them;
// everything else, letters without a small form included, stays.
TEST(Cp437, CapitalsGiveTheirSmallLetters) {
  const std::pair<uint8_t, uint8_t> cases[] = {
      {'A', 'a'},   {'Z', 'z'}, {'a', 'a'}, {'1', '1'}, {'@', '@'}, {0x90, 0x82},  // É é
      {0x8e, 0x84},                                                                // Ä ä
      {0x8f, 0x86},                                                                // Å å
      {0x92, 0x91},                                                                // Æ æ
      {0x99, 0x94},                                                                // Ö ö
      {0x9a, 0x81},                                                                // Ü ü
      {0x80, 0x87},                                                                // Ç ç
      {0xa5, 0xa4},                                                                // Ñ ñ
      {0xe4, 0xe5},                                                                // Σ σ
      {0xe8, 0xed},                                                                // Φ φ
      {0xe2, 0xe2},  // Γ: no γ in the code page
      {0xc9, 0xc9},  // a frame corner
  };
  for (const auto& [capital, small] : cases)
    EXPECT_EQ(LowerCaseCp437(capital), small) << int(capital);
  for (const uint8_t letter : {uint8_t{'q'}, uint8_t{0x82}, uint8_t{0xa4}, uint8_t{0xe0}})
    EXPECT_TRUE(IsCp437Letter(letter)) << int(letter);
  for (const uint8_t other : {uint8_t{'-'}, uint8_t{'5'}, uint8_t{0x9c}, uint8_t{0xc9}})
    EXPECT_FALSE(IsCp437Letter(other)) << int(other);
}

// Every byte, at every place of texts shorter and longer than the eight bytes
// looked at together, among printable ones.
TEST(Cp437, PrintableAsciiIsTheBytesFromBlankToTilde) {
  for (const std::size_t length : {1u, 7u, 8u, 9u, 16u, 19u}) {
    for (std::size_t at = 0; at < length; ++at) {
      for (int byte = 0; byte <= 0xFF; ++byte) {
        std::string text(length, 'a');
        text[length - 1] = '~';
        if (length > 1)
          text[0] = ' ';
        text[at] = static_cast<char>(byte);
        EXPECT_EQ(IsPrintableAscii(text), byte >= 0x20 && byte <= 0x7E)
            << "byte " << byte << " at " << at << " of " << length;
      }
    }
  }
  EXPECT_TRUE(IsPrintableAscii(""));
}

}  // namespace
}  // namespace prepay
