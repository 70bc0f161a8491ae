// Feeds the input as a key stream to a whole headless session, from the title
// through data entry, the grid, every menu choice and both destinations, to the
// end of the keys, and checks what a user could see.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/driver.h"
#include "platform/headless_platform.h"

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
  CheckedPlatform machine;
  TypeKeys(machine, data, size);
  {
    prepay::Run run(machine);
    try {
      const int status = prepay::RunProgram(run);
      if (status != 0)
        Fail("exit status " + std::to_string(status), "");
    } catch (const prepay::SessionEnded&) {
      prepay::EndRun(run);
    }
  }
  std::string_view printed = machine.printed();
  for (std::size_t start = 0; start < printed.size();) {
    const std::size_t end = std::min(printed.find("\r\n", start), printed.size());
    if (ShowsNotANumber(printed.substr(start, end - start)))
      Fail("printer line shows no number", printed.substr(start, end - start));
    start = end + 2;
  }
  return 0;
}
