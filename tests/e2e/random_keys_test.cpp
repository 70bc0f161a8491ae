#include <gtest/gtest.h>

#include <random>

#include "support/session.h"

namespace prepay {
namespace {

// Keys a hurried user might press anywhere: digits and answers more often
// than the rest, so that sessions get deep into the menus and reports.
KeyEvent RandomKey(std::mt19937& random) {
  static constexpr char kFrequent[] = "0123456789\r\r\r\r.-SPOTYN ";
  static constexpr uint8_t kScans[] = {scan::PageUp, scan::PageDown, scan::Home, scan::End,
                                       scan::Insert, scan::Up,       scan::Down, scan::ShiftTab,
                                       scan::F1,     scan::Left};
  const int kind = std::uniform_int_distribution<int>(0, 99)(random);
  if (kind < 75) {
    const auto i = std::uniform_int_distribution<std::size_t>(0, sizeof kFrequent - 2)(random);
    return KeyEvent::Char(static_cast<uint8_t>(kFrequent[i]));
  }
  if (kind < 85) {
    const auto i = std::uniform_int_distribution<std::size_t>(0, std::size(kScans) - 1)(random);
    return KeyEvent::Extended(kScans[i]);
  }
  if (kind < 90)
    return KeyEvent::Char(9);
  if (kind < 93)
    return KeyEvent::Char(8);
  return KeyEvent::Char(static_cast<uint8_t>(std::uniform_int_distribution<int>(1, 255)(random)));
}

// Whatever is typed, a session ends when its keys run out: no crash, no table
// access out of range, no endless loop.
TEST(RandomKeys, EverySessionEndsCleanly) {
  std::mt19937 random(20261220);
  for (int session = 0; session < 60; ++session) {
    testing::Session s;
    // A sound mortgage first, so that the menu is reached most of the time.
    s.machine.Type("\n").Type("150000\n360\n7.5\n12\n\n3\n1\n2027\nA Client\n1 Main St\n50\nN\n");
    for (int i = 0; i < 1500; ++i) s.machine.Press(RandomKey(random));
    EXPECT_NO_THROW(s.Play()) << "session " << session;
  }
}

}  // namespace
}  // namespace prepay
