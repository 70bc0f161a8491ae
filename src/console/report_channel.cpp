#include "console/report_channel.h"

namespace prepay {

void ReportChannel::Select(Device device) {
  if (device == device_)
    return;
  Close();
  Open(device);
}

void ReportChannel::Open(Device device) {
  device_ = device;
}

void ReportChannel::Close() {
  if (device_ == Device::Printer)
    printer_.EndJob();
  device_ = Device::None;
}

void ReportChannel::EndPrintJob() {
  if (device_ != Device::Printer)
    return;
  printer_.EndJob();
  AwaitPrinter(console_, printer_);
}

void ReportChannel::Write(std::string_view text) {
  if (device_ == Device::Printer) {
    printer_.Write(text);
  } else {
    console_.PrintText(text);
  }
}

void ReportChannel::WritePictured(std::string_view text) {
  if (device_ == Device::Printer) {
    printer_.Write(text);
  } else {
    console_.PrintPictured(text);
  }
}

void ReportChannel::EndLine() {
  if (device_ == Device::Printer) {
    printer_.EndLine();
  } else {
    console_.LineBreak();
  }
}

void ReportChannel::FormFeed() {
  if (device_ == Device::Printer) {
    printer_.FormFeed();
    ReportPrinterProblem();
  }
  // A screen has no pages to eject.
}

void ReportChannel::Flush() {
  if (device_ != Device::Printer)
    return;
  printer_.Flush();
  ReportPrinterProblem();
}

void ReportChannel::FillPage(int16_t linesOnPage) {
  for (int line = linesOnPage + 1; line <= pageLength(); ++line) EndLine();
}

void ReportChannel::WaitForReader() {
  constexpr uint8_t kEscape = 27;
  const TextConsole::HelpScope help(console_, kReportPauseHelp);
  if (console_.WaitForKey() == KeyEvent::Char(kEscape))
    throw ReportLeft{};
}

void ReportChannel::Pause() {
  if (onScreen())
    WaitForReader();
}

void ReportChannel::PageBreak(int16_t linesOnPage) {
  if (onScreen()) {
    WaitForReader();
    console_.ClearScreen();
  } else {
    FillPage(linesOnPage);
  }
}

void ReportChannel::EndPage() {
  if (onScreen()) {
    WaitForReader();
    console_.ClearScreen();
  } else {
    FormFeed();
  }
}

void ReportChannel::EndReport() {
  if (onScreen()) {
    WaitForReader();
  } else {
    FormFeed();
  }
}

void ReportChannel::ReportPrinterProblem() {
  ShowPrinterProblem(console_, printer_);
}

}  // namespace prepay
