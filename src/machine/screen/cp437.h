#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace prepay {

// The Unicode character a code page 437 code shows as. Codes 1..31 and 127 are
// the display's graphic symbols (arrows, faces, card suits), not control codes.
char32_t Cp437ToUnicode(uint8_t code);

// Appends the UTF-8 form of a Unicode character.
void AppendUtf8(std::string& out, char32_t ch);

// UTF-8 text of code page 437 bytes, each byte taken as a glyph.
std::string Cp437ToUtf8(std::string_view cp437);

// Printable ASCII alone: the same bytes in code page 437 and in UTF-8.
bool IsPrintableAscii(std::string_view text);

// What stands for a character the code page has no letter for.
inline constexpr uint8_t kCp437Replacement = '?';

// The code of a printable character: ASCII 32..126 as itself, others by the
// code page's upper half; nothing for the rest (the low graphic symbols stand
// on control codes, so they are never taken from text).
std::optional<uint8_t> UnicodeToCp437(char32_t ch);

// Code page 437 text of UTF-8 text, one code a character; characters without
// a code, control characters and bytes that are not UTF-8 become the
// replacement.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace prepay

namespace prepay {

// A letter of the code page: ASCII's and those of its upper half (accented
// Latin letters, the Greek ones).
bool IsCp437Letter(uint8_t code);

// The small letter of a capital (É gives é), when the code page has it; any
// other code as it is. Comparing text this way ignores case beyond ASCII too.
uint8_t LowerCaseCp437(uint8_t code);

}  // namespace prepay
