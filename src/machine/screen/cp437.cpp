#include "machine/screen/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace prepay {
namespace {

constexpr std::array<char16_t, 32> kLowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr std::array<char16_t, 128> kHighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Decodes one character at `at`, moving past it; nothing for a malformed or
// overlong sequence (then one byte is skipped).
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  int length = 0;
  char32_t ch = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    ch = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    ch = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    ch = lead & 0x07;
  } else {
    ++at;
    return std::nullopt;
  }
  if (at + length > text.size()) {
    ++at;
    return std::nullopt;
  }
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return std::nullopt;
    }
    ch = (ch << 6) | (byte(at + i) & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < kShortest[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    ++at;
    return std::nullopt;
  }
  at += length;
  return ch;
}

}  // namespace

std::optional<uint8_t> UnicodeToCp437(char32_t ch) {
  if (ch >= 32 && ch <= 126)
    return static_cast<uint8_t>(ch);
  for (std::size_t i = 0; i < kHighGlyphs.size(); ++i) {
    if (kHighGlyphs[i] == ch)
      return static_cast<uint8_t>(128 + i);
  }
  return std::nullopt;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> ch = NextUtf8(utf8, at);
    const std::optional<uint8_t> code = ch ? UnicodeToCp437(*ch) : std::nullopt;
    out += static_cast<char>(code.value_or(kCp437Replacement));
  }
  return out;
}

char32_t Cp437ToUnicode(uint8_t code) {
  if (code < 32)
    return kLowGlyphs[code];
  if (code == 127)
    return 0x2302;
  if (code < 128)
    return code;
  return kHighGlyphs[code - 128];
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

namespace {

// Whether eight bytes are all printable ASCII: on the low seven bits of each
// (no carry crosses a byte), adding 0x60 sets the top bit from ' ' up and
// adding 1 sets it from DEL up; a byte above 0x7F has it set already.
bool PrintableWord(const char* bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kTops = 0x80 * kOnes;
  uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  const uint64_t low7 = word & ~kTops;
  return ((word | ~(low7 + 0x60 * kOnes) | (low7 + kOnes)) & kTops) == 0;
}

}  // namespace

bool IsPrintableAscii(std::string_view text) {
  constexpr std::size_t kWord = sizeof(uint64_t);
  if (text.size() < kWord) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
  }
  // Eight bytes at a time, a report's field or line being a few words; the
  // last eight overlap the ones before rather than leave a tail.
  for (std::size_t at = 0; at + kWord < text.size(); at += kWord) {
    if (!PrintableWord(text.data() + at))
      return false;
  }
  return PrintableWord(text.data() + text.size() - kWord);
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (std::size_t at = 0; at < cp437.size();) {
    // Printable ASCII is itself: copied a run at a time.
    std::size_t end = at;
    while (end < cp437.size() && cp437[end] >= ' ' && cp437[end] <= '~') ++end;
    out.append(cp437.substr(at, end - at));
    if (end < cp437.size())
      AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(cp437[end++])));
    at = end;
  }
  return out;
}

}  // namespace prepay

namespace prepay {
namespace {

// Capitals of Latin-1 and of Greek lie 0x20 below their small letters.
char32_t LowerCase(char32_t ch) {
  if ((ch >= U'A' && ch <= U'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) ||
      (ch >= 0x391 && ch <= 0x3A9 && ch != 0x3A2))
    return ch + 0x20;
  return ch;
}

}  // namespace

bool IsCp437Letter(uint8_t code) {
  if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
    return true;
  return (code >= 128 && code <= 154) || (code >= 160 && code <= 165) ||
         (code >= 224 && code <= 235) || code == 237 || code == 238;
}

uint8_t LowerCaseCp437(uint8_t code) {
  if (code < 32 || code == 127)
    return code;
  return UnicodeToCp437(LowerCase(Cp437ToUnicode(code))).value_or(code);
}

}  // namespace prepay
