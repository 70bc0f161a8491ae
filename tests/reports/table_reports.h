#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless_platform.h"
#include "shell/run.h"
#include "support/loan.h"
#include "support/printout.h"
#include "support/screen_text.h"

namespace prepay::testing {

// A loan as the input screen leaves it: payment solved, the extra spread over the
// term, both plans built. The defaults are the reference loan.
struct Loan {
  double balance = 100000.00;
  int16_t term = 360;
  double rate = 10;
  int16_t month = 12;
  int16_t day = 15;
  int16_t year = 1995;
  int16_t extra = 100;
};

inline void EnterLoan(MortgageModel& model, const Loan& loan) {
  EnterLoan(model, LoanTerms{.balance = loan.balance,
                             .rate = loan.rate,
                             .term = loan.term,
                             .extra = loan.extra,
                             .month = loan.month,
                             .day = loan.day,
                             .year = loan.year});
}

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
  void Show(const Screen& screen) override { shown_ = &screen; }

  // The screen text (24 + 1 rows) at each key read, in order.
  const std::vector<std::string>& pauses() const { return pauses_; }

 private:
  const Screen* shown_ = nullptr;
  std::vector<std::string> pauses_;
};

enum class Destination { Screen, Printer };

// One report run on a loan, with the channel open on the given destination.
struct ReportRun {
  explicit ReportRun(const Loan& loan, Destination destination = Destination::Printer) {
    machine.AnyKeys();
    EnterLoan(run.model, loan);
    const bool printer = destination == Destination::Printer;
    run.reportDestination = printer ? 1 : 0;
    run.channel.Open(printer ? ReportChannel::Device::Printer : ReportChannel::Device::Screen);
  }
  // No destination yet: the test types its answers to the questions first.
  ReportRun(const Loan& loan, std::string_view answers) {
    machine.Type(answers);
    machine.AnyKeys();
    EnterLoan(run.model, loan);
  }

  const std::vector<std::string>& pauses() const { return machine.pauses(); }
  std::string screen() const { return Rows(run.console.screen()); }

  PausingPlatform machine;
  Run run{machine};
};

// The rows of a screen text as Rows() gives it: element 0 is row 1.
inline std::vector<std::string> ScreenRows(const std::string& shown) {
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
