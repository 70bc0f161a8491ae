/*
 * Tests the printer's byte stream and its error reports. A PrinterDevice turns text, line ends and
 * form feeds into bytes for a sink, and the sink is a memory buffer, a stub that fails at one
 * step, or a real file or command. Sinks hand back a reason when they fail; the device turns it
 * into a message that the tests fetch with TakeProblem.
 */
#include "platform/printer_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace prepay {
namespace {

// The string is shared with the sink, so it can be read while the printer still exists. The copy
// is made before the printer is destroyed, so bytes written only by its destructor would be
// absent.
std::string Bytes(PrinterCharset charset, void (*print)(PrinterDevice&)) {
  auto bytes = std::make_shared<std::string>();
  PrinterDevice printer("test", std::make_unique<MemorySink>(bytes), charset);
  print(printer);
  return *bytes;
}

void PrintFrameLineAndFormFeed(PrinterDevice& printer) {
  printer.Write("\xC9\xCD\xBB ok");
  printer.EndLine();
  printer.FormFeed();
}

// The same CP437 input comes out as UTF-8 glyphs or as unchanged bytes, depending on the charset.
// Line ends and form feeds are the same in both.
TEST(PrinterDevice, LinesEndInCrLfAndTheFormFeedStandsOnItsOwnLine) {
  EXPECT_EQ(Bytes(PrinterCharset::Utf8, PrintFrameLineAndFormFeed), "╔═╗ ok\r\n\f\r\n");
  EXPECT_EQ(Bytes(PrinterCharset::Cp437, PrintFrameLineAndFormFeed), "\xC9\xCD\xBB ok\r\n\f\r\n");
}

// Fails the chosen operation with a reason, as the operating system would.
class FailingSink : public PrinterSink {
 public:
  enum class Step { Open, Write, Flush, Close };
  // Only the step given here returns a reason; the other steps succeed, so each case isolates one
  // failure.
  explicit FailingSink(Step failing) : failing_(failing) {}
  std::string Open() override { return failing_ == Step::Open ? "Permission denied" : ""; }
  std::string Write(std::string_view) override {
    return failing_ == Step::Write ? "No space left on device" : "";
  }
  std::string Flush() override { return failing_ == Step::Flush ? "No space left on device" : ""; }
  std::string Close() override {
    return failing_ == Step::Close ? "the command failed (status 1)" : "";
  }

 private:
  Step failing_;
};

// Calls go on after the failure, yet one message must come out. Failures in Write, Flush and Close
// all read "cannot be written"; only Open has its own wording.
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
    printer.Open();
    printer.Write("line");
    printer.FormFeed();
    printer.Close();
    EXPECT_EQ(printer.TakeProblem().value_or("none"), c.message);
    // The first TakeProblem hands the message over and clears it, so a second call finds nothing.
    EXPECT_FALSE(printer.TakeProblem().has_value());
  }
}

TEST(PrinterDevice, AFileTargetIsAppendedToAndCompleteAfterEachFormFeed) {
  const auto path = std::filesystem::temp_directory_path() / "prepay-printer-append-test.txt";
  std::filesystem::remove(path);
  { std::ofstream(path) << "earlier\r\n"; }
  // The stream that wrote "earlier" is already closed, so its text is on disk before the printer
  // appends.
  PrinterDevice printer(path.string(), MakeSinkForTarget(path.string()), PrinterCharset::Utf8);
  printer.Write("page");
  printer.EndLine();
  printer.FormFeed();
  // The file is read before Close, so the form feed itself must have pushed the page out to it.
  std::stringstream onDisk;
  onDisk << std::ifstream(path).rdbuf();
  EXPECT_EQ(onDisk.str(), "earlier\r\npage\r\n\f\r\n");
  printer.Close();
  EXPECT_FALSE(printer.TakeProblem().has_value());
  std::filesystem::remove(path);
}

TEST(PrinterDevice, RealTargetsThatFailSayWhy) {
  PrinterDevice missingFolder("/nonexistent-folder/out.txt",
                              MakeSinkForTarget("/nonexistent-folder/out.txt"),
                              PrinterCharset::Utf8);
  // Open is not called here: the first Write has to open the target and report the failure.
  missingFolder.Write("x");
  EXPECT_EQ(missingFolder.TakeProblem().value_or(""),
            "Printer /nonexistent-folder/out.txt cannot be opened: No such file or directory");

  PrinterDevice failingCommand("|exit 3", MakeSinkForTarget("|exit 3"), PrinterCharset::Utf8);
  failingCommand.Write("x");
  // A command's exit status is known only once it has ended, so the failure is looked for after
  // Close.
  failingCommand.Close();
  EXPECT_EQ(failingCommand.TakeProblem().value_or(""),
            "Printer |exit 3 cannot be written: the command failed (status 3)");
}

TEST(PrinterDevice, ACommandTargetReceivesTheStream) {
  const auto path = std::filesystem::temp_directory_path() / "prepay-printer-pipe-test.txt";
  std::filesystem::remove(path);
  const std::string target = "|cat > " + path.string();
  PrinterDevice printer(target, MakeSinkForTarget(target), PrinterCharset::Cp437);
  printer.Write("\xCD");
  printer.EndLine();
  // Close must come before the file is read, because cat may still be writing until it has ended.
  printer.Close();
  std::stringstream received;
  received << std::ifstream(path).rdbuf();
  EXPECT_EQ(received.str(), "\xCD\r\n");
  EXPECT_FALSE(printer.TakeProblem().has_value());
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace prepay
