#pragma once

#include <cstdint>
#include <string_view>

#include "console/printer_status.h"
#include "console/text_console.h"
#include "machine/printing/printer_device.h"

namespace prepay {

// What F1 shows while a report on the screen waits for a key.
inline constexpr std::string_view kReportPauseHelp[] = {
    "Report on the screen",
    "",
    "  The report waits so that you can read the page.",
    "  Any key goes on with the report.",
    "  Esc ends the report and returns to the menu.",
};

// Thrown at a pause on the screen when the reader presses Esc: the report ends
// there and the menu comes back.
struct ReportLeft {};

// The report output stream and its paging. It is open on the screen device or
// on the printer; on the screen it writes through the console (same cursor,
// wrapping and scrolling), on the printer a line ends with CR LF. Reports ask
// it where a page ends and how a report ends, so none of them tests the
// destination itself.
class ReportChannel {
 public:
  enum class Device { None, Screen, Printer };

  ReportChannel(TextConsole& console, PrinterDevice& printer)
      : console_(console), printer_(printer) {}
  ReportChannel(const ReportChannel&) = delete;
  ReportChannel& operator=(const ReportChannel&) = delete;

  Device device() const { return device_; }
  bool onScreen() const { return device_ == Device::Screen; }
  // 25 on the screen, 66 on the printer.
  int16_t pageLength() const { return onScreen() ? 25 : 66; }
  // Questions and closing lines that stay on the screen whatever the device.
  TextConsole& console() { return console_; }

  // Opens the channel on the device; an open channel is reopened only when
  // the device changes. On the printer each report is a job of its own, begun
  // by its first byte.
  void Select(Device device);
  // Ends the printer's job, if any, without a word (failures wait to be shown).
  void Close();
  // The report's last byte is written: on the printer its job ends (a command
  // gets the end of its input), prepay waits a moment for a command to take
  // it and shows what went wrong. Nothing on the screen.
  void EndPrintJob();

  // A plain string item (on the screen with the console's fit check).
  void Write(std::string_view text);
  // Output made through a picture (no fit check).
  void WritePictured(std::string_view text);
  void EndLine();
  void WriteLine(std::string_view text) {
    Write(text);
    EndLine();
  }
  // Code 12 on a line of its own; flushes the printer. The screen has no
  // pages to eject.
  void FormFeed();
  // Pending printer output reaches the device.
  void Flush();

  // One line end for each line from linesOnPage + 1 through the page length,
  // so that the next heading starts a fresh page. The first of them completes
  // a line that was left open.
  void FillPage(int16_t linesOnPage);
  // On the screen the reader presses a key to go on (Esc leaves the report:
  // ReportLeft); the printer runs on.
  void Pause();
  // A full page of a table: on the screen a key and a clean screen, on the
  // printer the rest of the page filled.
  void PageBreak(int16_t linesOnPage);
  // A page of prose: on the screen a key and a clean screen, on the printer a
  // form feed.
  void EndPage();
  // The last page: on the screen a key, on the printer a form feed.
  void EndReport();

 private:
  void Open(Device device);
  void WaitForReader();
  void ReportPrinterProblem();

  TextConsole& console_;
  PrinterDevice& printer_;
  Device device_ = Device::None;
};

}  // namespace prepay
