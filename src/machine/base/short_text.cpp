/*
 * Cuts text to a limit counted in bytes, moving each cut off the middle of a UTF-8 sequence.
 */
#include "machine/base/short_text.h"

namespace prepay {
namespace {

// Never inside a UTF-8 sequence.
std::size_t CharacterStart(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

std::string ShortenMiddle(std::string_view text, std::size_t width) {
  if (text.size() <= width)
    return std::string(text);
  if (width <= kElision.size())
    return std::string(text.substr(0, CharacterStart(text, width)));
  const std::size_t kept = width - kElision.size();
  // The start gets the odd byte: width 10 leaves 7 beside the elision, 4 for the start and 3 for
  // the end.
  const std::size_t head = CharacterStart(text, (kept + 1) / 2);
  // This cut moves forward where the other moves back, so both can only shorten the result.
  std::size_t tail = text.size() - (kept - (kept + 1) / 2);
  while (tail < text.size() && (static_cast<unsigned char>(text[tail]) & 0xC0) == 0x80) ++tail;
  return std::string(text.substr(0, head)) + std::string(kElision) + std::string(text.substr(tail));
}

std::string ShortPiece(std::string_view text) {
  if (text.size() <= kLongestQuote)
    return std::string(text);
  return std::string(text.substr(0, CharacterStart(text, kLongestQuote))) + std::string(kElision);
}

}  // namespace prepay
