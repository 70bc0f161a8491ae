#include "machine/pictures/graphics_detection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace prepay {
namespace {

constexpr std::string_view kKittyOk = "\033_Gi=31;OK\033\\";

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

TEST(GraphicsDetection, ChoiceDetectionAndMultiplexers) {
  const std::optional<GraphicsProtocol> asks;
  const struct {
    GraphicsChoice choice;
    const char* tmux;
    const char* term;
    std::optional<GraphicsProtocol> fixed;
  } cases[] = {
      {GraphicsChoice::Auto, nullptr, "xterm-kitty", asks},
      {GraphicsChoice::Auto, "", "xterm-256color", asks},
      // Inside tmux or screen: braille, without asking.
      {GraphicsChoice::Auto, "/tmp/tmux-1000/default,77,0", "xterm-256color",
       GraphicsProtocol::Braille},
      {GraphicsChoice::Auto, nullptr, "screen-256color", GraphicsProtocol::Braille},
      {GraphicsChoice::Auto, nullptr, "tmux-256color", GraphicsProtocol::Braille},
      // What the user asks for is taken as given, even inside tmux.
      {GraphicsChoice::Kitty, "/tmp/tmux-1000/default,77,0", "tmux", GraphicsProtocol::Kitty},
      {GraphicsChoice::Sixel, nullptr, "xterm", GraphicsProtocol::Sixel},
      {GraphicsChoice::Braille, nullptr, "xterm-kitty", GraphicsProtocol::Braille},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FixedGraphicsProtocol(c.choice, c.tmux, c.term), c.fixed) << c.term;
}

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
