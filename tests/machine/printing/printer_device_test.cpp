#include "machine/printing/printer_device.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace prepay {
namespace {

// The result is copied before the printer is destroyed, and neither EndJob nor Close is called, so
// it holds only what the device has already passed on when print returns.
std::string Bytes(PrinterCharset charset, void (*print)(PrinterDevice&)) {
  auto bytes = std::make_shared<std::string>();
  PrinterDevice printer("test", std::make_unique<MemorySink>(bytes), charset);
  print(printer);
  return *bytes;
}

// The three bytes are code page 437 codes, the form in which callers hand text to the device. The
// blank after \xBB also ends that hex escape, which would take in any hex digit that followed it.
void PrintFrameLineAndFormFeed(PrinterDevice& printer) {
  printer.Write("\xC9\xCD\xBB ok");
  printer.EndLine();
  printer.FormFeed();
}

// The same calls go through both charsets: Utf8 turns C9 CD BB into the three frame characters,
// Cp437 passes them through unchanged. The line ends and the form feed are the same in both.
TEST(PrinterDevice, LinesEndInCrLfAndTheFormFeedStandsOnItsOwnLine) {
  EXPECT_EQ(Bytes(PrinterCharset::Utf8, PrintFrameLineAndFormFeed), "╔═╗ ok\r\n\f\r\n");
  EXPECT_EQ(Bytes(PrinterCharset::Cp437, PrintFrameLineAndFormFeed), "\xC9\xCD\xBB ok\r\n\f\r\n");
}

// Taking a problem also removes it from the device, so a second call with no printing in between
// gives "none".
std::string ProblemText(PrinterDevice& printer) {
  const std::optional<PrinterProblem> problem = printer.TakeProblem();
  return problem ? problem->Text() : "none";
}

// Fails the chosen operation with a reason, as the operating system would.
class FailingSink : public PrinterSink {
 public:
  enum class Step { Open, Write, Flush, Close };
  explicit FailingSink(Step failing) : failing_(failing) {}
  Status Open() override { return Outcome(Step::Open, "Permission denied"); }
  Status Write(std::string_view) override {
    return Outcome(Step::Write, "No space left on device");
  }
  Status Flush() override { return Outcome(Step::Flush, "No space left on device"); }
  Status Close() override { return Outcome(Step::Close, "the command failed (status 1)"); }

 private:
  // Exactly one step fails for a given sink: with Step::Flush, Open, Write and Close all return
  // Done, so the message can only come from the flush.
  Status Outcome(Step step, const char* reason) const {
    if (step == failing_)
      return Error{reason};
    return Done{};
  }

  Step failing_;
};

// Only a failed open reads "cannot be opened"; a failure in writing, flushing or closing reads
// "cannot be written", with the sink's own reason after the colon.
TEST(PrinterDevice, AFailureIsReportedOnceNamingTargetAndReason) {
  const struct {
    FailingSink::Step step;
    const char* message;
  } cases[] = {
      {FailingSink::Step::Open, "Printer /root/lp cannot be opened: Permission denied"},
      {FailingSink::Step::Write, "Printer /root/lp cannot be written: No space left on device"},
      {FailingSink::Step::Flush, "Printer /root/lp cannot be written: No space left on device"},
      {FailingSink::Step::Close,
       "Printer /root/lp cannot be written: the command failed (status 1)"},
  };
  for (const auto& c : cases) {
    PrinterDevice printer("/root/lp", std::make_unique<FailingSink>(c.step), PrinterCharset::Utf8);
    // The calls carry on after the failure, as a report does that doesn't check each line. With
    // Step::Open the three later calls must not add a message of their own, which the second
    // ProblemText shows.
    printer.Open();
    printer.Write("line");
    printer.FormFeed();
    printer.EndJob();
    EXPECT_EQ(ProblemText(printer), c.message);
    EXPECT_EQ(ProblemText(printer), "none");
  }
}

// Refuses the first `refusals` opens, then keeps what it is given.
class FlakySink : public MemorySink {
 public:
  FlakySink(int refusals, std::shared_ptr<std::string> bytes)
      : MemorySink(std::move(bytes)), refusals_(refusals) {}
  Status Open() override {
    // The count drops after the comparison: with 1 refusal the first open sees 1 > 0 and fails,
    // the second sees 0 > 0 and succeeds. Later opens take it below zero and still succeed.
    if (refusals_-- > 0)
      return Error{"No such device"};
    return Done{};
  }

 private:
  int refusals_;
};

// Every report is a job that tries the target afresh: each failing report has
// its message, and a target that comes back loses nothing.
TEST(PrinterDevice, EachJobTriesTheTargetAfresh) {
  // Nine refusals outlast both jobs. With one refusal, the first Write uses it up; if EndLine or
  // FormFeed then tried to open again, a piece of the first report would be printed before
  // "second".
  const struct {
    int refusals;
    std::vector<std::string> messages;
    std::string printed;
  } cases[] = {
      {9,
       {"Printer lp cannot be opened: No such device",
        "Printer lp cannot be opened: No such device"},
       ""},
      {1, {"Printer lp cannot be opened: No such device"}, "second\r\n\f\r\n"},
      {0, {}, "first\r\n\f\r\nsecond\r\n\f\r\n"},
  };
  for (const auto& c : cases) {
    auto bytes = std::make_shared<std::string>();
    PrinterDevice printer("lp", std::make_unique<FlakySink>(c.refusals, bytes),
                          PrinterCharset::Utf8);
    std::vector<std::string> messages;
    for (const char* report : {"first", "second"}) {
      printer.Write(report);
      printer.EndLine();
      printer.FormFeed();
      printer.EndJob();
      // Emptied after each job, so a second message for the same report would appear as an extra
      // entry.
      while (std::optional<PrinterProblem> problem = printer.TakeProblem())
        messages.push_back(problem->Text());
    }
    EXPECT_EQ(messages, c.messages) << c.refusals;
    EXPECT_EQ(*bytes, c.printed) << c.refusals;
  }
}

TEST(PrinterDevice, AFileTargetIsAppendedToAndCompleteAfterEachFormFeed) {
  const auto path = std::filesystem::temp_directory_path() / "prepay-printer-append-test.txt";
  std::filesystem::remove(path);
  { std::ofstream(path) << "earlier\r\n"; }
  PrinterDevice printer(path.string(), MakeSinkForTarget(path.string()), PrinterCharset::Utf8);
  printer.Write("page");
  printer.EndLine();
  printer.FormFeed();
  // Read back before Close, so the page has to be on disk through the form feed alone.
  std::stringstream onDisk;
  // The temporary stream lives until the end of this statement, long enough for its buffer to be
  // copied.
  onDisk << std::ifstream(path).rdbuf();
  EXPECT_EQ(onDisk.str(), "earlier\r\npage\r\n\f\r\n");
  printer.Close();
  EXPECT_FALSE(printer.TakeProblem().has_value());
  std::filesystem::remove(path);
}

TEST(PrinterDevice, AMissingFolderIsNamedWithTheReason) {
  PrinterDevice printer("/nonexistent-folder/out.txt",
                        MakeSinkForTarget("/nonexistent-folder/out.txt"), PrinterCharset::Utf8);
  // No Open comes first: the first Write opens the target.
  printer.Write("x");
  EXPECT_EQ(ProblemText(printer),
            "Printer /nonexistent-folder/out.txt cannot be opened: No such file or directory");
}

// A FIFO nobody reads is told like any target that cannot be opened, at once,
// never waited on.
TEST(PrinterDevice, AFifoWithNoReaderIsAFailureNotAWait) {
  const auto path = std::filesystem::temp_directory_path() / "prepay-printer-fifo-test";
  std::filesystem::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  PrinterDevice printer(path.string(), MakeSinkForTarget(path.string()), PrinterCharset::Utf8);
  // A plain open of a FIFO for writing blocks until a reader comes, so waiting would show here as
  // a test that hangs.
  printer.Write("x");
  printer.EndJob();
  EXPECT_EQ(ProblemText(printer),
            "Printer " + path.string() + " cannot be opened: no program is reading it");
  std::filesystem::remove(path);
}

// A report that fails part way (here the file-size limit, as a full disk) is
// cut back to where it started; what the file held before stays whole.
TEST(PrinterDevice, AFailedFileReportIsCutBackToWhereItStarted) {
  const auto path = std::filesystem::temp_directory_path() / "prepay-printer-full-test.txt";
  std::filesystem::remove(path);
  { std::ofstream(path) << "earlier\r\n"; }
  // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets the
  // write fail with "File too large", so this must be in place before the limit drops.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit is lowered; the hard one stays, so the old value can be set again without
  // privileges.
  const rlimit full{100, limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &full);
  PrinterDevice printer(path.string(), MakeSinkForTarget(path.string()), PrinterCharset::Utf8);
  // The file starts with 9 bytes and each line adds 22, so four lines reach 97 and the fifth
  // crosses the limit of 100.
  for (int line = 0; line < 20; ++line) {
    printer.Write("a line of the report");
    printer.EndLine();
  }
  printer.FormFeed();
  printer.EndJob();
  // The limit holds for the whole process, so it is lifted before the checks, whose output may go
  // to a file too.
  setrlimit(RLIMIT_FSIZE, &limit);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(ProblemText(printer),
            "Printer " + path.string() + " cannot be written: File too large");
  std::stringstream onDisk;
  onDisk << std::ifstream(path).rdbuf();
  EXPECT_EQ(onDisk.str(), "earlier\r\n");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace prepay
