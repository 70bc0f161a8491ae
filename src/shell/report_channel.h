#pragma once

#include <cstdint>
#include <string_view>

#include "platform/printer_device.h"
#include "shell/text_console.h"

namespace prepay {

// The report output stream, open on the screen device or on the printer.
// On the screen it writes through the console (same cursor, wrapping and
// scrolling); on the printer a line ends with CR LF.
class ReportChannel {
 public:
  enum class Device { Closed, Screen, Printer };

  ReportChannel(TextConsole& console, PrinterDevice& printer)
      : console_(console), printer_(printer) {}

  Device device() const { return device_; }
  // How often the channel was opened and closed; the chooser keeps it open.
  int openCount() const { return openCount_; }
  int closeCount() const { return closeCount_; }

  void Open(Device device);
  void Close();

  // A plain string item (on the screen with the console's fit check).
  void Write(std::string_view text);
  // Output made through a picture (no fit check).
  void WritePictured(std::string_view text);
  void EndLine();
  void WriteLine(std::string_view text) {
    Write(text);
    EndLine();
  }
  // Code 12 on a line of its own; flushes the printer.
  void FormFeed();
  // The end of a report: pending printer output reaches the device.
  void Flush();

 private:
  void ReportPrinterProblem();

  TextConsole& console_;
  PrinterDevice& printer_;
  Device device_ = Device::Closed;
  int openCount_ = 0;
  int closeCount_ = 0;
};

// Shows a printer failure on the screen and waits for a key, so the user
// knows the printout is incomplete. Nothing is shown when all went well.
void ShowPrinterProblem(TextConsole& console, PrinterDevice& printer);

}  // namespace prepay
