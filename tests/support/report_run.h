#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/report_channel.h"
#include "console/text_console.h"
#include "machine/platform/headless_platform.h"
#include "model/loan_plan.h"
#include "support/loan.h"
#include "support/printout.h"
#include "support/screen_text.h"

namespace prepay::testing {

// The headless machine that also keeps the screen as it stood at every key read,
// so a test can see each pause of a report.
class PausingPlatform : public HeadlessPlatform {
 public:
  // Enough keys for every pause of any report.
  PausingPlatform& AnyKeys() {
    Type(std::string(5000, ' '));
    return *this;
  }

  std::optional<KeyEvent> PollKey() override {
    std::optional<KeyEvent> key = HeadlessPlatform::PollKey();
    if (key && shown_ != nullptr)
      pauses_.push_back(Rows(*shown_));
    return key;
  }
  void Show(const Screen& screen) override {
    shown_ = &screen;
    HeadlessPlatform::Show(screen);
  }

  // The screen text (24 + 1 rows) at each key read, in order.
  const std::vector<std::string>& pauses() const { return pauses_; }

 private:
  const Screen* shown_ = nullptr;
  std::vector<std::string> pauses_;
};

enum class Destination { Screen, Printer };

// What a report is given, on the headless machine: the console, the channel
// and a loan entered as the input screen leaves it.
struct ReportRun {
  // The channel open on the destination, as the destination chooser leaves it.
  explicit ReportRun(const TypedLoan& loan = {}, Destination destination = Destination::Printer) {
    model = *EnterLoan(loan);
    channel.Select(destination == Destination::Printer ? ReportChannel::Device::Printer
                                                       : ReportChannel::Device::Screen);
  }
  // No loan entered yet: the tables as the program starts.
  struct NoLoan {};
  explicit ReportRun(NoLoan) { channel.Select(ReportChannel::Device::Printer); }
  // No destination yet: the answers to the questions are typed first.
  ReportRun(const TypedLoan& loan, std::string_view answers) {
    machine.Type(answers);
    model = *EnterLoan(loan);
  }

  const std::vector<std::string>& pauses() const { return machine.pauses(); }
  std::string screen() const { return Rows(console.screen()); }

  PausingPlatform machine;
  TextConsole console{machine};
  ReportChannel channel{console, machine.Printer()};
  std::unique_ptr<LoanPlan> modelStorage = std::make_unique<LoanPlan>();
  LoanPlan& model = *modelStorage;
};

// Printer columns of a UTF-8 line: every byte but the continuation bytes.
inline std::size_t Columns(const std::string& line) {
  std::size_t columns = 0;
  for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

// The rows of a screen text as Rows() gives it: element 0 is row 1.
inline std::vector<std::string> RowsOfText(const std::string& shown) {
  std::vector<std::string> rows;
  for (std::size_t start = 0, end; (end = shown.find('\n', start)) != std::string::npos;
       start = end + 1) {
    rows.push_back(shown.substr(start, end - start));
  }
  return rows;
}

// Indexes (0-based) of the lines equal to `text`.
inline std::vector<std::size_t> LinesEqualTo(const std::vector<std::string>& lines,
                                             const std::string& text) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == text)
      found.push_back(i);
  }
  return found;
}

}  // namespace prepay::testing
