#pragma once

#include <string_view>

#include "console/report_channel.h"
#include "model/loan_plan.h"

namespace prepay {

// Where the explanation's words go, a line at a time: the report channel, or a
// document that sets them as paragraphs.
class ExplanationWriter {
 public:
  virtual ~ExplanationWriter() = default;
  virtual void Text(std::string_view text) = 0;
  // A picture with one numeric field: its literal characters are text, the
  // field shows the value.
  virtual void Pictured(std::string_view picture, double value) = 0;
  virtual void EndLine() = 0;
  // Where the screen waits for a key.
  virtual void Pause() = 0;
  // The end of the first page.
  virtual void EndPage() = 0;
};

// The explanation's words, the client's figures set in, without the final
// page end.
void WriteExplanation(ExplanationWriter& out, const LoanPlan& loan);

// Menu choice 2: two pages on how a payment divides and why extra principal
// shortens the loan, the first filled with the client's own figures. Written to
// the report channel; on the screen it pauses at fixed points, on the printer
// each page ends with a form feed.
void ExplanationReport(ReportChannel& channel, const LoanPlan& loan);

}  // namespace prepay
