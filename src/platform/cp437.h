#pragma once

#include <cstdint>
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

}  // namespace prepay
