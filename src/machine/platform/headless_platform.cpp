/*
 * Plays a scripted session in memory: keys and empty polls wait in one queue, PollKey takes one
 * entry a call, and Idle moves the printer on and records the wait it was asked for.
 */
#include "machine/platform/headless_platform.h"

namespace prepay {

HeadlessPlatform::HeadlessPlatform(PrinterCharset charset)
    : printed_(std::make_shared<std::string>()),
      printer_("headless printer", std::make_unique<MemorySink>(printed_), charset) {}

// printed_ is allocated here too, because printed() dereferences it.
HeadlessPlatform::HeadlessPlatform(std::unique_ptr<PrinterSink> sink, PrinterCharset charset,
                                   std::string target)
    : printed_(std::make_shared<std::string>()),
      printer_(std::move(target), std::move(sink), charset) {}

HeadlessPlatform& HeadlessPlatform::Type(std::string_view keys) {
  for (char c : keys) Press(KeyEvent::Char(c == '\n' ? 13 : static_cast<uint8_t>(c)));
  return *this;
}

HeadlessPlatform& HeadlessPlatform::Press(KeyEvent key) {
  script_.emplace_back(key);
  return *this;
}

HeadlessPlatform& HeadlessPlatform::NoKey(int polls) {
  // An entry without a key answers one poll with nothing, whereas an empty queue ends the session.
  for (int i = 0; i < polls; ++i) script_.emplace_back(std::nullopt);
  return *this;
}

std::optional<KeyEvent> HeadlessPlatform::PollKey() {
  ++pollCount_;
  if (script_.empty())
    throw SessionEnded{0};
  std::optional<KeyEvent> key = script_.front();
  script_.pop_front();
  return key;
}

void HeadlessPlatform::Idle(const Screen&, std::optional<std::chrono::milliseconds> longest) {
  ++idleCount_;
  idleLimits_.push_back(longest);
  printer_.Pump();
  if (printer_.Busy())
    printer_.WaitWhileBusy(100);
}

float HeadlessPlatform::SecondsSinceMidnight() {
  // The reading comes before the step: at 86399.75 with a step of 0.5 it gives 86399.75, and the
  // next one gives 0.25.
  const float now = clock_;
  clock_ += clockStep_;
  if (clock_ >= 86400.0f)
    clock_ -= 86400.0f;
  return now;
}

}  // namespace prepay
