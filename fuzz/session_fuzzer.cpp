// Feeds the input as a key stream to a whole headless session, from the title
// through data entry, the grid, every menu choice and both destinations, to the
// end of the keys, and checks what a user could see. The session keeps a
// client file: every save must reopen to the values and schedule the session
// holds. At the end the plan is exported as `prepay export` writes it.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/client_keeping.h"
#include "app/driver.h"
#include "client_files/client_file.h"
#include "export/csv_export.h"
#include "export/json_export.h"
#include "export/plan_printout.h"
#include "machine/platform/headless_platform.h"
#include "machine/printing/printer_device.h"
#include "machine/system/file_replacement.h"
#include "pdf/pdf_export.h"

namespace {

using prepay::KeyEvent;
namespace scan = prepay::scan;

constexpr uint8_t kExtendedKeys[] = {
    scan::F1,     scan::ShiftTab, scan::Home,   scan::Up,
    scan::PageUp, scan::Left,     scan::Right,  scan::End,
    scan::Down,   scan::PageDown, scan::Insert, scan::Delete,
    scan::F10,    scan::F11,      scan::F12,    0,
};

[[noreturn]] void Fail(const std::string& what, std::string_view where) {
  std::fprintf(stderr, "prepay fuzz: %s: %.*s\n", what.c_str(), static_cast<int>(where.size()),
               where.data());
  std::abort();
}

// The checker runs on every screen shown, thousands of times a session: it
// is kept out of the coverage the fuzzer steers by and allocates nothing.
#define PREPAY_NOT_STEERING __attribute__((no_sanitize("coverage")))

PREPAY_NOT_STEERING char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Finds "nan" or "inf" standing as a word (not "Information"), a number that
// failed to be one as the formatter or a stream would write it, in text fed
// one character at a time.
class NotANumberScan {
 public:
  PREPAY_NOT_STEERING void Feed(char c) {
    const char letter = Lower(c);
    if (letter < 'a' || letter > 'z') {
      EndWord();
      return;
    }
    if (length_ < 3)
      word_[length_] = letter;
    ++length_;
  }
  // Ends the text; whether a word so far was one.
  PREPAY_NOT_STEERING bool Found() {
    EndWord();
    return found_;
  }

 private:
  PREPAY_NOT_STEERING void EndWord() {
    if (length_ == 3) {
      found_ = found_ || (word_[0] == 'n' && word_[1] == 'a' && word_[2] == 'n') ||
               (word_[0] == 'i' && word_[1] == 'n' && word_[2] == 'f');
    }
    length_ = 0;
  }

  char word_[3] = {};
  int length_ = 0;
  bool found_ = false;
};

PREPAY_NOT_STEERING bool ShowsNotANumber(std::string_view text) {
  NotANumberScan scan;
  for (const char c : text) scan.Feed(c);
  return scan.Found();
}

std::string RowText(const prepay::Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= prepay::kScreenColumns; ++column)
    text += static_cast<char>(screen.At(row, column).code);
  return text;
}

// Checks every screen as it is shown to the user.
class CheckedPlatform : public prepay::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  PREPAY_NOT_STEERING void Show(const prepay::Screen& screen) override {
    if (screen.cursorRow() < 1 || screen.cursorRow() > prepay::kScreenRows ||
        screen.cursorColumn() < 1 || screen.cursorColumn() > prepay::kScreenColumns) {
      Fail("cursor outside the screen", "");
    }
    for (int row = 1; row <= prepay::kScreenRows; ++row) {
      NotANumberScan scan;
      for (const prepay::Cell& cell : screen.Row(row)) scan.Feed(static_cast<char>(cell.code));
      if (scan.Found())
        Fail("screen row shows no number", RowText(screen, row));
    }
  }
};

void CheckLines(std::string_view what, std::string_view text, std::string_view lineEnd) {
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(lineEnd, start), text.size());
    if (ShowsNotANumber(text.substr(start, end - start)))
      Fail(std::string(what) + " line shows no number", text.substr(start, end - start));
    start = end + lineEnd.size();
  }
}

// A printer that takes a set number of bytes and then fails, as a full disk
// or a printer switched off does; what it took is kept for the checks.
class FailingSink : public prepay::PrinterSink {
 public:
  FailingSink(std::shared_ptr<std::string> bytes, std::size_t room)
      : bytes_(std::move(bytes)), room_(room) {}
  prepay::Status Open() override {
    if (room_ == 0)
      return prepay::Error{"the fuzz printer is off"};
    return prepay::Done{};
  }
  prepay::Status Write(std::string_view bytes) override {
    const std::size_t left = room_ - std::min(room_, bytes_->size());
    bytes_->append(bytes.substr(0, left));
    if (bytes.size() > left)
      return prepay::Error{"no room left on the fuzz printer"};
    return prepay::Done{};
  }
  prepay::Status Flush() override { return prepay::Done{}; }
  prepay::Status Close() override { return prepay::Done{}; }

 private:
  std::shared_ptr<std::string> bytes_;
  std::size_t room_;
};

uint32_t Fnv(const uint8_t* data, std::size_t size) {
  uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash;
}

// Printer commands of every ending: all read, input cut off, a failure.
constexpr const char* kPrinterCommands[] = {"|cat >/dev/null", "|head -c 100 >/dev/null",
                                            "|exit 3"};

// A first byte no key uses chooses the printer: 0xF0 to 0xF7 one that fails
// after 0, 64, 256, ... bytes, the next ones a real command; any other the
// memory printer. A command costs a fork of this large process for every
// report, so one input in 8 of those runs it.
std::unique_ptr<CheckedPlatform> MachineFor(uint8_t first, uint32_t hash,
                                            std::shared_ptr<std::string> printed) {
  if (first >= 0xF0 && first < 0xF8) {
    const std::size_t room = first == 0xF0 ? 0 : std::size_t{16} << (2 * (first - 0xF0));
    return std::make_unique<CheckedPlatform>(std::make_unique<FailingSink>(printed, room),
                                             prepay::PrinterCharset::Utf8, "fuzz printer");
  }
  const std::size_t command = first - 0xF8u;
  if (first >= 0xF8 && command < std::size(kPrinterCommands) && hash % 8 == 5) {
    return std::make_unique<CheckedPlatform>(prepay::MakeCommandSink(kPrinterCommands[command] + 1),
                                             prepay::PrinterCharset::Cp437,
                                             kPrinterCommands[command]);
  }
  return std::make_unique<CheckedPlatform>();
}

// The folder of the session's client file: on a memory file system where
// there is one, and without flushes to disk, which only cost time here.
class ClientFolder : public prepay::FileSystem {
 public:
  explicit ClientFolder(const prepay::Run& run) : run_(run) {}
  int Sync(int) override { return 0; }
  // Each save lands here, with the values it saved still in the run.
  int Rename(const std::string& from, const std::string& to) override;

 private:
  const prepay::Run& run_;
};

std::filesystem::path ClientPath() {
  // Never destroyed, so that the folder can still be removed when the fuzzer
  // ends; a crash leaves it to be looked at.
  static const std::filesystem::path* const folder = [] {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string made = (base / "prepay-fuzz-XXXXXX").string();
    if (!mkdtemp(made.data()))
      Fail("no folder for the client file", made);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*folder, ignored);
    });
    return new std::filesystem::path(made);
  }();
  return *folder / "client.toml";
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What was saved reopens to what the session holds: every entered value, the
// month amounts, and the plan with its schedule rows and totals (the summary's
// figures are computed from the plan and the rate alone).
void CheckSaved(const std::string& text, const prepay::Run& run) {
  auto read = prepay::ReadClientFile(text, "client.toml");
  if (const auto* problem = (read ? nullptr : &read.error()))
    Fail("the saved client file is refused: " + prepay::Described("client.toml", *problem), text);
  prepay::LoanPlan& reopened = *read.value().plan;
  prepay::LoanTerms held = run.plan.terms;
  // The file keeps the answer only as the lump sums it led to.
  held.lumpSumAnswer = reopened.terms.lumpSumAnswer;
  if (!(reopened.terms == held))
    Fail("the saved client file reopens to other values", text);
  // The terms were compared above, up to the answer.
  reopened.terms = run.plan.terms;
  if (!(reopened == run.plan))
    Fail("the saved client file reopens to another plan", text);
}

int ClientFolder::Rename(const std::string& from, const std::string& to) {
  const int renamed = FileSystem::Rename(from, to);
  if (renamed == 0)
    CheckSaved(FileText(to), run_);
  return renamed;
}

// The plan as `prepay export` writes it, in each form. Under the sanitizers a
// printout costs more than the session, so the writers take turns: the text
// for one input in 16, the CSV and JSON for one in 4, the PDF for one in 64.
void CheckExports(const prepay::LoanPlan& plan, std::optional<double> investmentRate,
                  uint32_t hash) {
  if (plan.scheduleLength == 0)
    return;
  constexpr prepay::SchedulePlans kPlans[] = {prepay::SchedulePlans::Optional,
                                              prepay::SchedulePlans::Traditional,
                                              prepay::SchedulePlans::Both};
  const prepay::PlanChoices choices{investmentRate.value_or(0), kPlans[(hash >> 8) % 3]};
  if (hash % 16 == 1) {
    const auto charset = hash & 32 ? prepay::PrinterCharset::Cp437 : prepay::PrinterCharset::Utf8;
    CheckLines("export printout", prepay::PlanPrintout(plan, choices, charset), "\r\n");
  }
  if (hash % 4 == 2) {
    CheckLines("export CSV", prepay::ScheduleCsv(plan), "\r\n");
    const std::string json = prepay::PlanJson(plan, choices);
    if (!nlohmann::json::accept(json))
      Fail("export JSON does not parse", json);
    CheckLines("export JSON", json, "\n");
  }
  if (hash % 64 == 3) {
    const auto pdf = prepay::PlanPdf(plan, choices, {prepay::Paper::A4, 0, true});
    if (!pdf)
      Fail("export PDF failed: " + pdf.error().message, "");
    if (pdf->rfind("%PDF-", 0) != 0)
      Fail("export PDF is no PDF", pdf->substr(0, 16));
  }
}

void TypeKeys(prepay::HeadlessPlatform& machine, const uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const uint8_t byte = data[i];
    if (byte >= 0x80 && byte < 0x80 + sizeof kExtendedKeys) {
      machine.Extended(kExtendedKeys[byte - 0x80]);
    } else if (byte == '\n' || byte == '\r') {
      machine.Press(KeyEvent::Char(13));
    } else if (Lower(static_cast<char>(byte)) == 'a' || Lower(static_cast<char>(byte)) == 'f') {
      // No key needs them, and without them the user's own text (a name, a
      // number being typed) never spells "nan" or "inf".
    } else if (byte == 8 || byte == 9 || byte == 27 || (byte >= 32 && byte <= 126)) {
      machine.Press(KeyEvent::Char(byte));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Long streams only repeat what short ones reach, at a much higher cost.
  if (size > 4096)
    return -1;
  const uint32_t hash = Fnv(data, size);
  auto printed = std::make_shared<std::string>();
  const std::unique_ptr<CheckedPlatform> machine =
      MachineFor(size > 0 ? data[0] : 0, hash, printed);
  TypeKeys(*machine, data, size);
  const std::filesystem::path path = ClientPath();
  std::filesystem::remove(path);
  {
    prepay::Run run(*machine);
    auto opened = prepay::OpenClient(path, std::make_shared<ClientFolder>(run));
    if (!opened)
      Fail("the client file cannot be opened: " + opened.error().message, path.string());
    prepay::AttachClient(run, std::move(*opened));
    try {
      const int status = prepay::RunProgram(run);
      if (status != 0)
        Fail("exit status " + std::to_string(status), "");
    } catch (const prepay::SessionEnded&) {
      prepay::EndRun(run);
    }
    CheckExports(run.plan, run.plan.terms.investmentRate, hash);
  }
  CheckLines("printer", machine->printed().empty() ? *printed : machine->printed(), "\r\n");
  return 0;
}
