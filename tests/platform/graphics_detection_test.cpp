/*
 * Tests how kitty graphics, Sixel or braille is settled on. Fixed strings exercise the parsing of
 * answers, then the full exchange runs over two pipes in place of a terminal, one holding its
 * answers and the other collecting the query. The choice is tested with a callback instead of a
 * terminal, which shows the precedence: an explicit choice, then the multiplexer check, then the
 * terminal's answer.
 */
#include "platform/graphics_detection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>

namespace prepay {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kKittyOk = "\033_Gi=31;OK\033\\";

// The device attributes close the exchange, so answers are complete only once their final c has
// arrived. After kitty's OK alone the protocol is already Kitty but complete is false; in an
// unfinished "62;4" the 4 does not count yet, as more digits could follow.
TEST(GraphicsDetection, TerminalAnswersGiveTheProtocol) {
  const struct {
    std::string answers;
    GraphicsProtocol protocol;
    bool complete;
  } cases[] = {
      // kitty, WezTerm: the graphics query is answered OK.
      {std::string(kKittyOk) + "\033[?62;22c", GraphicsProtocol::Kitty, true},
      {std::string(kKittyOk) + "\033[?62;4;22c", GraphicsProtocol::Kitty, true},
      // foot, xterm -ti vt340: Sixel named in the device attributes.
      {"\033[?63;1;2;4;6;9;15;22c", GraphicsProtocol::Sixel, true},
      {"\033[?4;6c", GraphicsProtocol::Sixel, true},
      // A key typed meanwhile is passed over.
      {"x\033[?62;4c", GraphicsProtocol::Sixel, true},
      // Neither: an error to the query, attributes without 4 (44 is not 4).
      {"\033_Gi=31;ENOTSUPPORTED:no\033\\\033[?62;22c", GraphicsProtocol::Braille, true},
      {"\033[?1;2c", GraphicsProtocol::Braille, true},
      {"\033[?64;44c", GraphicsProtocol::Braille, true},
      // Nothing, or not yet all of it.
      {"", GraphicsProtocol::Braille, false},
      {"\033[?62;4", GraphicsProtocol::Braille, false},
      {std::string(kKittyOk), GraphicsProtocol::Kitty, false},
  };
  for (const auto& c : cases) {
    const GraphicsAnswers answers = ParseGraphicsAnswers(c.answers);
    EXPECT_EQ(answers.protocol, c.protocol) << c.answers.substr(1);
    EXPECT_EQ(answers.complete, c.complete) << c.answers.substr(1);
  }
}

// Holds both ends of a pipe open for one case. With the write end open, a reader of an empty pipe
// sees silence instead of end of file, just as with a mute terminal.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe(ends.data()), 0); }
  ~Pipe() {
    close(ends[0]);
    close(ends[1]);
  }
  // Does a single read of at most 4096 bytes. It would block on an empty pipe, so call it only
  // after something has been written.
  std::string Drain() const {
    std::string bytes(4096, '\0');
    const ssize_t got = read(ends[0], bytes.data(), bytes.size());
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
  }
  std::array<int, 2> ends{};
};

TEST(GraphicsDetection, QueriesThenWaitsForTheAnswersOrTheTimeout) {
  const struct {
    std::string answers;
    milliseconds timeout;
    GraphicsProtocol protocol;
  } cases[] = {
      // A complete answer ends the wait long before the timeout.
      {std::string(kKittyOk) + "\033[?62;22c", milliseconds(5000), GraphicsProtocol::Kitty},
      {"\033[?62;4;22c", milliseconds(5000), GraphicsProtocol::Sixel},
      {"\033[?62;22c", milliseconds(5000), GraphicsProtocol::Braille},
      // A terminal that never answers costs the timeout, no more.
      {"", milliseconds(150), GraphicsProtocol::Braille},
  };
  for (const auto& c : cases) {
    Pipe terminalIn;
    Pipe terminalOut;
    // The answers go in before the query is sent and wait in the pipe's buffer, so the test needs
    // no second thread.
    ASSERT_EQ(write(terminalIn.ends[1], c.answers.data(), c.answers.size()),
              static_cast<ssize_t>(c.answers.size()));
    const Clock::time_point start = Clock::now();
    const GraphicsProtocol protocol =
        QueryGraphicsProtocol(terminalIn.ends[0], terminalOut.ends[1], c.timeout);
    const auto waited = std::chrono::duration_cast<milliseconds>(Clock::now() - start);

    EXPECT_EQ(protocol, c.protocol) << c.answers.substr(1);
    // The attributes request follows the graphics query, so a terminal that answers in order sends
    // kitty's reply first.
    EXPECT_EQ(terminalOut.Drain(), "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\\033[c");
    // Without answers the wait must last at least 150 ms and less than 1150 ms. With answers it
    // must stay below 1000 ms although 5000 are allowed, so it cannot have run into the timeout.
    if (c.answers.empty()) {
      EXPECT_GE(waited, c.timeout);
      EXPECT_LT(waited, c.timeout + milliseconds(1000));
    } else {
      EXPECT_LT(waited, milliseconds(1000)) << c.answers.substr(1);
    }
  }
}

TEST(GraphicsDetection, ChoiceDetectionAndMultiplexers) {
  const struct {
    GraphicsChoice choice;
    const char* tmux;
    const char* term;
    GraphicsProtocol expected;
    bool asksTerminal;
  } cases[] = {
      {GraphicsChoice::Auto, nullptr, "xterm-kitty", GraphicsProtocol::Kitty, true},
      {GraphicsChoice::Auto, "", "xterm-256color", GraphicsProtocol::Kitty, true},
      // Inside tmux or screen: braille, without asking.
      {GraphicsChoice::Auto, "/tmp/tmux-1000/default,77,0", "xterm-256color",
       GraphicsProtocol::Braille, false},
      {GraphicsChoice::Auto, nullptr, "screen-256color", GraphicsProtocol::Braille, false},
      {GraphicsChoice::Auto, nullptr, "tmux-256color", GraphicsProtocol::Braille, false},
      // What the user asks for is taken as given, even inside tmux.
      {GraphicsChoice::Kitty, "/tmp/tmux-1000/default,77,0", "tmux", GraphicsProtocol::Kitty,
       false},
      {GraphicsChoice::Sixel, nullptr, "xterm", GraphicsProtocol::Sixel, false},
      {GraphicsChoice::Braille, nullptr, "xterm-kitty", GraphicsProtocol::Braille, false},
  };
  for (const auto& c : cases) {
    // Fresh for each case and set only by the callback. As the callback returns Kitty, a Braille
    // result cannot have come from it.
    bool asked = false;
    const GraphicsProtocol protocol = ChooseGraphicsProtocol(c.choice, c.tmux, c.term, [&] {
      asked = true;
      return GraphicsProtocol::Kitty;
    });
    EXPECT_EQ(protocol, c.expected) << c.term;
    EXPECT_EQ(asked, c.asksTerminal) << c.term;
  }
}

// The words are case-sensitive: "Kitty" gives no choice instead of a default.
TEST(GraphicsDetection, OptionWords) {
  EXPECT_EQ(ParseGraphicsChoice("auto"), GraphicsChoice::Auto);
  EXPECT_EQ(ParseGraphicsChoice("kitty"), GraphicsChoice::Kitty);
  EXPECT_EQ(ParseGraphicsChoice("sixel"), GraphicsChoice::Sixel);
  EXPECT_EQ(ParseGraphicsChoice("braille"), GraphicsChoice::Braille);
  EXPECT_EQ(ParseGraphicsChoice("Kitty"), std::nullopt);
  EXPECT_EQ(ParseGraphicsChoice(""), std::nullopt);
}

}  // namespace
}  // namespace prepay
