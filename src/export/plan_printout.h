#pragma once

#include <string>
#include <vector>

#include "compute/plan_analysis.h"
#include "export/drawing_record.h"
#include "export/plan_choices.h"
#include "machine/printing/printer_device.h"
#include "model/loan_plan.h"

namespace prepay {

// The printer bytes of one report, as printing it from the menu sends them.
struct PrintedReport {
  std::string name;
  std::string bytes;
};

// Reports 2, 4, 5, 7, 8 and 9 printed in menu order on a machine of their own:
// no terminal is touched. Both plans print the traditional schedule first.
// The analysis is the plan's at choices.investmentRate; the forms without it
// make it.
std::vector<PrintedReport> PrintReports(const LoanPlan& loan, const PlanChoices& choices,
                                        const PlanAnalysis& analysis, PrinterCharset charset);
std::vector<PrintedReport> PrintReports(const LoanPlan& loan, const PlanChoices& choices,
                                        PrinterCharset charset);
// The comparison of payment strategies as menu choice 11 prints it, with the
// goals of the client file.
PrintedReport PrintStrategyComparison(const LoanPlan& loan, const PlanChoices& choices,
                                      const PlanAnalysis& analysis, PrinterCharset charset);
PrintedReport PrintStrategyComparison(const LoanPlan& loan, const PlanChoices& choices,
                                      PrinterCharset charset);
// The text export: the cover sheet's lines on a sheet of their own, then all
// the reports one after the other on the same paper, the comparison after the
// summary.
std::string PlanPrintout(const LoanPlan& loan, const PlanChoices& choices,
                         const PlanAnalysis& analysis, PrinterCharset charset);
std::string PlanPrintout(const LoanPlan& loan, const PlanChoices& choices, PrinterCharset charset);

// The cover sheet's screen rows 1 to 23 as UTF-8, trailing blanks removed.
std::vector<std::string> CoverSheetLines(const LoanPlan& loan);

enum class PlanGraph { HomeEquity, InterestPayments };
// The drawing steps of a graph as it is shown on the screen.
DrawingRecord RecordGraph(const LoanPlan& loan, PlanGraph graph);

}  // namespace prepay
