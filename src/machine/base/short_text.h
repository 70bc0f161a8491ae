#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace prepay {

// Messages go on 80-column rows, whose code page 437 glyphs have no ellipsis.
inline constexpr std::string_view kElision = "...";
// The most of a bad key or value a message quotes.
inline constexpr std::size_t kLongestQuote = 40;

// The text in at most `width` characters, its middle cut out, so that both
// the start and the end (a file's extension) can still be recognised.
std::string ShortenMiddle(std::string_view text, std::size_t width);

// The start of the text, at most kLongestQuote characters and an elision.
std::string ShortPiece(std::string_view text);

}  // namespace prepay
