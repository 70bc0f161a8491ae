/*
 * Checks the question that picks screen or printer for reports, and the channel that carries the
 * reports there. ChooseReportDestination reads answers until it gets an S or a P and selects the
 * device on the channel; that choice then stays until the next one. The printer is first opened
 * when a report writes to it, so a failure appears during the report and not at the question.
 */
#include "console/report_destination.h"

#include <gtest/gtest.h>

#include "console/report_channel.h"
#include "console/text_console.h"
#include "machine/platform/headless_platform.h"
#include "support/screen_text.h"

namespace prepay {
namespace {

using testing::Row;

// The console and the report channel on a machine, as a session holds them.
struct ReportingConsole {
  explicit ReportingConsole(HeadlessPlatform& machine)
      : console(machine), channel(console, machine.Printer()) {}
  // The console has to be declared before the channel: members are initialised in the order of
  // their declaration, and the channel is constructed from the console.
  TextConsole console;
  ReportChannel channel;
};

TEST(ChooseReportDestination, ShowsTheOptionsAndAsksOnRow7) {
  HeadlessPlatform machine;
  ReportingConsole run(machine);
  machine.Type("S\n");
  ChooseReportDestination(run.channel);
  EXPECT_EQ(Row(run.console.screen(), 1), "        PRINTing Options");
  EXPECT_EQ(Row(run.console.screen(), 3), "        S) Display on SCREEN");
  EXPECT_EQ(Row(run.console.screen(), 5), "        P) Send to PRINTER");
  EXPECT_EQ(Row(run.console.screen(), 7), "Enter S or P:? S");
  EXPECT_EQ(run.console.cursorRow(), 8);
}

TEST(ChooseReportDestination, OtherAnswersClearTheScreenAndAskAgain) {
  HeadlessPlatform machine;
  ReportingConsole run(machine);
  // Three answers are refused, a wrong letter, an empty line and a whole word, before the
  // lower-case p is taken. The question is still on row 7 and row 8 is empty because the screen is
  // cleared each time.
  machine.Type("x\n\nprinter\np\n");
  ChooseReportDestination(run.channel);
  EXPECT_EQ(run.channel.device(), ReportChannel::Device::Printer);
  EXPECT_EQ(Row(run.console.screen(), 7), "Enter S or P:? p");
  EXPECT_EQ(Row(run.console.screen(), 8), "");
}

// Counts how often the printer target is opened.
class CountingSink : public MemorySink {
 public:
  explicit CountingSink(int& opens) : MemorySink(std::make_shared<std::string>()), opens_(opens) {}
  Status Open() override {
    ++opens_;
    return MemorySink::Open();
  }

 private:
  // Refers to the counter of the test, which must outlive the sink; the test declares it before
  // the machine that owns the sink.
  int& opens_;
};

// The channel stays on its device between reports; the printer target itself
// is tried by each report, never by the choice.
TEST(ChooseReportDestination, TheChannelStaysOnItsDeviceAndOpensNothing) {
  const struct {
    const char* answers;
    ReportChannel::Device device;
  } cases[] = {
      {"S\n", ReportChannel::Device::Screen},
      {"S\ns\n", ReportChannel::Device::Screen},
      {"P\nP\n", ReportChannel::Device::Printer},
      {"p\nS\nP\n", ReportChannel::Device::Printer},
  };
  for (const auto& c : cases) {
    int opens = 0;
    HeadlessPlatform machine(std::make_unique<CountingSink>(opens), PrinterCharset::Utf8);
    ReportingConsole run(machine);
    // The string may hold several answers, and the loop below asks again until they are used up,
    // so the device expected is that of the last answer.
    machine.Type(c.answers);
    while (machine.keysLeft() > 0) ChooseReportDestination(run.channel);
    EXPECT_EQ(run.channel.device(), c.device) << c.answers;
    EXPECT_EQ(opens, 0) << c.answers;
  }
}

TEST(ReportChannel, OnThePrinterLinesEndInCrLfAndOnTheScreenTheyGoThroughTheConsole) {
  HeadlessPlatform machine(PrinterCharset::Cp437);
  ReportingConsole run(machine);
  run.channel.Select(ReportChannel::Device::Printer);
  run.channel.WriteLine("Amount:");
  run.channel.WritePictured("\xCD\xCD");
  run.channel.EndLine();
  run.channel.FormFeed();
  // The form feed is followed by its own line end. The two 0xCD bytes arrive unchanged because the
  // printer is set to code page 437.
  EXPECT_EQ(machine.printed(), "Amount:\r\n\xCD\xCD\r\n\f\r\n");

  run.channel.Select(ReportChannel::Device::Screen);
  run.console.MoveCursor(10, 1);
  run.channel.WriteLine("on screen");
  EXPECT_EQ(Row(run.console.screen(), 10), "on screen");
  EXPECT_EQ(run.console.cursorRow(), 11);
}

// A printer that refuses to open, as a target in a missing folder would.
class RefusingSink : public PrinterSink {
 public:
  Status Open() override { return Error{"No such file or directory"}; }
  Status Write(std::string_view) override { return Error{"not open"}; }
  Status Flush() override { return Error{"not open"}; }
  Status Close() override { return Done{}; }
};

TEST(ReportChannel, AnUnwritablePrinterIsNamedOnTheScreenAndTheRunGoesOn) {
  HeadlessPlatform machine(std::make_unique<RefusingSink>(), PrinterCharset::Utf8);
  ReportingConsole run(machine);
  machine.RecordShownScreens();
  // The space is the one key there is to dismiss the problem, after a poll that finds nothing. If
  // the form feed stopped for a key as well, the input would run out.
  machine.Type("P\n").NoKey().Type(" ");
  ChooseReportDestination(run.channel);
  run.channel.WriteLine("dropped");
  run.channel.FormFeed();
  EXPECT_EQ(Row(machine.shownScreens().back(), 24),
            "Printer headl...inter cannot be opened: No such file or directory (press a key)");
  EXPECT_EQ(machine.keysLeft(), 0u);
  EXPECT_EQ(Row(run.console.screen(), 24), "");
  run.channel.EndPrintJob();
  // The failure does not move the channel back to the screen.
  EXPECT_EQ(run.channel.device(), ReportChannel::Device::Printer);
}

}  // namespace
}  // namespace prepay
