/*
 * Settles whether graphs reach the terminal as kitty images, Sixel images or braille, and writes
 * bytes to a descriptor that may be full. What FixedGraphicsProtocol cannot settle from the option
 * and the environment depends on the terminal's answers to GraphicsQueries. GraphicsAnswerFilter
 * collects those one character at a time, and ParseGraphicsAnswers reads the whole collection
 * afresh on each call, so it keeps no state between calls.
 */
#include "machine/pictures/graphics_detection.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace prepay {
namespace {

constexpr std::string_view kQueries = "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\\033[c";
constexpr uint32_t kEscape = 27;
// Longer than any answer: input that runs on is no answer.
constexpr std::size_t kLongestAnswer = 512;
// Answers are few; a terminal that keeps sending them is not listened to.
constexpr std::size_t kAnswerBytesKept = 4096;

bool StartsWith(const char* text, std::string_view prefix) {
  return text != nullptr && std::string_view(text).substr(0, prefix.size()) == prefix;
}

// True when the parameter list "62;4;22" holds the parameter `wanted`.
bool HasParameter(std::string_view parameters, std::string_view wanted) {
  while (!parameters.empty()) {
    const std::size_t end = parameters.find(';');
    // Whole parameters are compared: "4" is found in "62;4;22" but not in "64;22".
    if (parameters.substr(0, end) == wanted)
      return true;
    if (end == std::string_view::npos)
      break;
    parameters.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

std::optional<GraphicsChoice> ParseGraphicsChoice(std::string_view word) {
  if (word == "auto")
    return GraphicsChoice::Auto;
  if (word == "kitty")
    return GraphicsChoice::Kitty;
  if (word == "sixel")
    return GraphicsChoice::Sixel;
  if (word == "braille")
    return GraphicsChoice::Braille;
  return std::nullopt;
}

std::optional<GraphicsProtocol> FixedGraphicsProtocol(GraphicsChoice choice,
                                                      const char* tmuxVariable,
                                                      const char* termVariable) {
  switch (choice) {
    case GraphicsChoice::Kitty:
      return GraphicsProtocol::Kitty;
    case GraphicsChoice::Sixel:
      return GraphicsProtocol::Sixel;
    case GraphicsChoice::Braille:
      return GraphicsProtocol::Braille;
    case GraphicsChoice::Auto:
      break;
  }
  // An empty $TMUX counts as unset.
  const bool multiplexed = (tmuxVariable != nullptr && *tmuxVariable != '\0') ||
                           StartsWith(termVariable, "screen") || StartsWith(termVariable, "tmux");
  if (multiplexed)
    return GraphicsProtocol::Braille;
  return std::nullopt;
}

std::string_view GraphicsQueries() {
  return kQueries;
}

GraphicsAnswers ParseGraphicsAnswers(std::string_view bytes) {
  GraphicsAnswers answers;
  bool kitty = false;
  bool sixel = false;
  for (std::size_t at = bytes.find('\033'); at != std::string_view::npos;
       at = bytes.find('\033', at + 1)) {
    const std::string_view rest = bytes.substr(at);
    if (rest.starts_with("\033_G")) {
      // ESC _ G i=31;OK ESC \ (or an error message in place of OK)
      const std::size_t end = rest.find("\033\\");
      // An answer still without its end stops the reading; the filter keeps its bytes, so a later
      // call can find it whole.
      if (end == std::string_view::npos)
        break;
      // Drops ESC _ G, which leaves "i=31;OK": the parameters, a semicolon and the message.
      const std::string_view body = rest.substr(3, end - 3);
      const std::size_t semicolon = body.find(';');
      if (semicolon != std::string_view::npos && HasParameter(body.substr(0, semicolon), "i=31") &&
          body.substr(semicolon + 1) == "OK")
        kitty = true;
    } else if (rest.starts_with("\033[?")) {
      // ESC [ ? 62 ; 4 ; 22 c
      const std::size_t end = rest.find_first_not_of("0123456789;", 3);
      if (end == std::string_view::npos)
        break;
      if (rest[end] == 'c') {
        // A later device attributes answer replaces what an earlier one said about Sixel, while
        // one kitty OK is enough for good.
        sixel = HasParameter(rest.substr(3, end - 3), "4");
        answers.complete = true;
      }
    }
  }
  if (kitty) {
    answers.protocol = GraphicsProtocol::Kitty;
  } else if (sixel) {
    answers.protocol = GraphicsProtocol::Sixel;
  }
  return answers;
}

// The start has already been read from the input, so it is put back in front of the characters to
// come: ParseGraphicsAnswers needs it to recognise the answer. The length limit starts anew with
// each answer, the limit on stored bytes does not.
void GraphicsAnswerFilter::Begin(Start start) {
  state_ = start == Start::Kitty ? State::Kitty : State::DeviceAttributes;
  length_ = 0;
  if (bytes_.size() < kAnswerBytesKept)
    bytes_ += start == Start::Kitty ? "\033_G" : "\033[?";
}

bool GraphicsAnswerFilter::Take(uint32_t ch) {
  switch (state_) {
    case State::Outside:
      return false;
    case State::DeviceAttributes:
      // ESC [ ? 62 ; 4 c: parameters, then one final character.
      if ((ch >= '0' && ch <= '9') || ch == ';')
        return Keep(ch);
      // This range holds the final characters of a control sequence, so a reply that ends in
      // something other than c is swallowed too; the parser then ignores it.
      if (ch >= 0x40 && ch <= 0x7E) {
        Keep(ch);
        state_ = State::Outside;
        return true;
      }
      break;
    case State::Kitty:
      // ESC _ G i=31;OK ESC \ (or an error message in place of OK)
      if (ch == kEscape) {
        state_ = State::KittyEscape;
        return Keep(ch);
      }
      if (ch >= 0x20 && ch <= 0x7E)
        return Keep(ch);
      break;
    case State::KittyEscape:
      if (ch == '\\') {
        Keep(ch);
        state_ = State::Outside;
        return true;
      }
      break;
  }
  state_ = State::Outside;
  return false;
}

bool GraphicsAnswerFilter::Keep(uint32_t ch) {
  // The 513th character after the start is refused and the filter goes back to Outside, so it and
  // what follows are keys again.
  if (++length_ > kLongestAnswer) {
    state_ = State::Outside;
    return false;
  }
  // Once the store is full a character is still taken, only not stored, so that it does not turn
  // into a key.
  if (bytes_.size() < kAnswerBytesKept)
    bytes_ += static_cast<char>(ch);
  return true;
}

bool WriteAllBytes(int fd, std::string_view bytes) {
  constexpr int kFullWaitMilliseconds = 1000;
  while (!bytes.empty()) {
    // write may take only part of the bytes; the loop goes on with the rest.
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The descriptor is non-blocking and full. The wait of up to a second applies to each such
      // stop, so a slow terminal can take longer in all.
      pollfd ready{fd, POLLOUT, 0};
      if (poll(&ready, 1, kFullWaitMilliseconds) > 0)
        continue;
    }
    return false;
  }
  return true;
}

}  // namespace prepay
