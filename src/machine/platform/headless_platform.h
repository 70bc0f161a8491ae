#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/platform/platform.h"

namespace prepay {

// The in-memory machine of tests: scripted keys, a clock that advances on every
// reading, and a printer that keeps its bytes. When the script runs out the
// session ends (SessionEnded), so a finite key stream always ends the run.
class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(PrinterCharset charset = PrinterCharset::Utf8);
  // A printer with a sink of the test's choosing (failures, counters).
  HeadlessPlatform(std::unique_ptr<PrinterSink> sink, PrinterCharset charset,
                   std::string target = "headless printer");

  // Each character is one key; '\n' types Enter (13).
  HeadlessPlatform& Type(std::string_view keys);
  HeadlessPlatform& Press(KeyEvent key);
  HeadlessPlatform& Extended(uint8_t scanCode) { return Press(KeyEvent::Extended(scanCode)); }
  // The next `polls` polls find no key waiting.
  HeadlessPlatform& NoKey(int polls = 1);

  std::optional<KeyEvent> PollKey() override;
  // Lets a real command under the printer move on (briefly blocking while it
  // is busy, as a terminal's idle step would).
  void Idle(const Screen&, std::optional<std::chrono::milliseconds> longest) override;
  void Show(const Screen& screen) override {
    if (recordShownScreens_)
      shownScreens_.push_back(screen);
  }
  float SecondsSinceMidnight() override;
  PrinterDevice& Printer() override { return printer_; }

  // Keeps a copy of the screen each time it is shown (when a key is polled).
  void RecordShownScreens() { recordShownScreens_ = true; }
  const std::vector<Screen>& shownScreens() const { return shownScreens_; }

  void SetClock(float secondsSinceMidnight, float stepPerReading) {
    clock_ = secondsSinceMidnight;
    clockStep_ = stepPerReading;
  }
  // Bytes the printer received (empty when a custom sink was given).
  const std::string& printed() const { return *printed_; }
  std::size_t keysLeft() const { return script_.size(); }
  int pollCount() const { return pollCount_; }
  int idleCount() const { return idleCount_; }
  // The longest wait each Idle asked for (nothing: until something happens).
  const std::vector<std::optional<std::chrono::milliseconds>>& idleLimits() const {
    return idleLimits_;
  }

 private:
  std::deque<std::optional<KeyEvent>> script_;
  std::shared_ptr<std::string> printed_;
  PrinterDevice printer_;
  float clock_ = 36000.0f;
  float clockStep_ = 0.5f;
  int pollCount_ = 0;
  int idleCount_ = 0;
  std::vector<std::optional<std::chrono::milliseconds>> idleLimits_;
  bool recordShownScreens_ = false;
  std::vector<Screen> shownScreens_;
};

}  // namespace prepay
