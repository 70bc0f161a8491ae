/*
 * Writes one table over a whole folder of client files, as CSV or JSON, with a row for each file
 * listed. RunBookExport lists the folder, turns each entry into a row through ReadBookRow, and
 * hands the finished rows to BookCsv or BookJson. Both writers walk the same column table, so they
 * agree on names, order and values. A client that cannot be used keeps its row, with its problem
 * in place of figures. That problem also goes to the error stream and makes the exit status 1.
 */
#include "export_command/book_export.h"

#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "client_files/client_file.h"
#include "client_files/client_folder.h"
#include "compute/loan_rules.h"
#include "compute/savings_analysis.h"
#include "export_command/export_command.h"
#include "model/annual_rate.h"
#include "model/money.h"

namespace prepay {
namespace {

using nlohmann::ordered_json;

// One client of the book: its figures as the client's own JSON export gives
// them, or why it has none.
struct BookRow {
  FolderClient listed;
  // Stays null when listing or reading the client gave a problem, so a column has to test it
  // before use.
  std::unique_ptr<LoanPlan> plan;
  std::optional<SavingsFigures> savings;  // only at the client's own rate
  std::string problem;
};

BookRow ReadBookRow(FolderClient listed) {
  BookRow row;
  // Copied before the move below, which would leave nothing dependable to copy.
  row.problem = listed.problem;
  row.listed = std::move(listed);
  if (!row.problem.empty())
    return row;
  Result<LoadedClient> read = ReadClient(row.listed.path.string());
  if (!read) {
    row.problem = ByFileName(read.error().message, row.listed);
    return row;
  }
  row.plan = std::move(read->plan);
  // A client without a rate keeps its plan figures; its present value and rate of return come out
  // as null.
  if (const std::optional<double> rate = row.plan->terms.investmentRate)
    row.savings = SavingsAnalysis(*row.plan, *rate);
  return row;
}

// The columns of a row, in the order the CSV writes them; JSON keys are the
// same names. Nothing (null, an empty field) where the row has no figure.
struct Column {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture: what a column shows has
  // to come from the row.
  ordered_json (*value)(const BookRow&);
};

// The figure passes through double. The payoff months and the lump sum count bypass this helper to
// stay whole numbers; as a double, month 180 would read 180.0 in the JSON.
ordered_json OfPlan(const BookRow& row, double (*figure)(const LoanPlan&)) {
  return row.plan ? ordered_json(figure(*row.plan)) : ordered_json();
}

// The figure returns JSON rather than a double, because it may itself be null even when the row
// has savings.
ordered_json OfSavings(const BookRow& row, ordered_json (*figure)(const SavingsFigures&)) {
  return row.savings ? figure(*row.savings) : ordered_json();
}

ordered_json Text(const std::string& text) {
  return text.empty() ? ordered_json() : ordered_json(text);
}

// Both writers take a column added here without further change, but one that needs two decimals
// must also be named in IsMoney.
const Column kColumns[] = {
    {"file", [](const BookRow& r) { return ordered_json(r.listed.fileName); }},
    {"client",
     [](const BookRow& r) {
       // The name in the loaded terms wins; the listing's own serves when the file gave no plan.
       return r.plan ? ordered_json(r.plan->terms.clientName) : Text(r.listed.client);
     }},
    {"address",
     [](const BookRow& r) {
       return r.plan ? ordered_json(r.plan->terms.streetAddress) : Text(r.listed.address);
     }},
    {"outstanding_balance",
     [](const BookRow& r) {
       return OfPlan(r, [](const LoanPlan& p) { return Cents(p.terms.outstandingBalance); });
     }},
    {"interest_rate",
     [](const BookRow& r) {
       return OfPlan(r, [](const LoanPlan& p) { return p.terms.interestRate; });
     }},
    {"level_payment",
     [](const BookRow& r) {
       return OfPlan(r, [](const LoanPlan& p) { return Cents(p.monthlyPayment); });
     }},
    {"extra_monthly",
     [](const BookRow& r) {
       return OfPlan(r, [](const LoanPlan& p) { return p.terms.optionalExtraPayment; });
     }},
    {"lump_sums",
     [](const BookRow& r) {
       // A plan whose list comes back empty shows 0, while a row without a plan shows nothing.
       return r.plan ? ordered_json(LumpSums(r.plan->terms.extraPayments,
                                             r.plan->terms.optionalExtraPayment,
                                             r.plan->terms.termMonths)
                                        .size())
                     : ordered_json();
     }},
    {"traditional_payoff_month",
     [](const BookRow& r) {
       return r.plan ? ordered_json(r.plan->traditionalPayoffMonth) : ordered_json();
     }},
    {"optional_payoff_month",
     [](const BookRow& r) {
       return r.plan ? ordered_json(r.plan->optionalPayoffMonth) : ordered_json();
     }},
    {"interest_saved",
     [](const BookRow& r) {
       return OfPlan(r, [](const LoanPlan& p) {
         return Cents(p.interestSaved);
       });
     }},
    {"investment_rate",
     [](const BookRow& r) {
       return r.plan && r.plan->terms.investmentRate ? ordered_json(*r.plan->terms.investmentRate)
                                                     : ordered_json();
     }},
    {"present_value",
     [](const BookRow& r) {
       return OfSavings(
           r, [](const SavingsFigures& s) { return ordered_json(Cents(s.presentValue)); });
     }},
    {"equivalent_rate_of_return",
     [](const BookRow& r) {
       return OfSavings(r, [](const SavingsFigures& s) {
         return s.equivalentRateOfReturn ? ordered_json(RateAsShown(*s.equivalentRateOfReturn))
                                         : ordered_json();
       });
     }},
    {"last_saved",
     [](const BookRow& r) {
       return r.listed.lastSaved ? ordered_json(LastSavedText(*r.listed.lastSaved))
                                 : ordered_json();
     }},
    {"problem", [](const BookRow& r) { return Text(r.problem); }},
};

// The amounts that are money keep two decimals, as the schedule's CSV does.
bool IsMoney(std::string_view column) {
  // These must match the names in kColumns letter for letter; a mismatch makes 1250.50 come out as
  // 1250.5.
  return column == "outstanding_balance" || column == "level_payment" ||
         column == "interest_saved" || column == "present_value";
}

// A text field quoted as RFC 4180 has it. One that a spreadsheet would take
// for a formula (=, +, -, @, a tab or a carriage return first) gets a leading
// apostrophe, so that a client's name can never run as one.
std::string CsvText(const std::string& text) {
  // The apostrophe goes in before the quoting, so it lands inside the quotes: =A1,B1 becomes
  // "'=A1,B1".
  std::string field = text;
  if (!field.empty() && std::string_view("=+-@\t\r").find(field[0]) != std::string_view::npos)
    field.insert(0, "'");
  if (field.find_first_of(",\"\r\n") == std::string::npos)
    return field;
  std::string quoted = "\"";
  // A quote inside the field is doubled: a"b becomes "a""b".
  for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string CsvField(std::string_view column, const ordered_json& value) {
  if (value.is_null())
    return {};
  if (value.is_string())
    return CsvText(value.get<std::string>());
  if (value.is_number_float()) {
    if (IsMoney(column))
      return TwoDecimals(value.get<double>());
    // to_chars gives the shortest text that reads back as the same double, such as 6.875. That
    // takes at most 24 characters, so the buffer cannot run out.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value.get<double>());
    return std::string(text, end.ptr);
  }
  // What remains here are the whole numbers, written as their digits.
  return value.dump();
}

std::string BookCsv(const std::vector<BookRow>& rows) {
  std::string csv;
  for (const Column& column : kColumns) csv += std::string(csv.empty() ? "" : ",") + column.name;
  csv += "\r\n";
  for (const BookRow& row : rows) {
    // A flag, because neither the text so far nor an empty field tells where a row starts: the
    // header already fills csv, and a null first value adds nothing.
    bool first = true;
    for (const Column& column : kColumns) {
      if (!first)
        csv += ',';
      first = false;
      csv += CsvField(column.name, column.value(row));
    }
    csv += "\r\n";
  }
  return csv;
}

std::string BookJson(const std::string& folder, const std::vector<BookRow>& rows) {
  ordered_json book;
  book["program"] = "prepay";
  book["version"] = PREPAY_VERSION;
  book["folder"] = folder;
  // Made an array at once, so that a folder without clients gives [] and not null.
  ordered_json clients = ordered_json::array();
  for (const BookRow& row : rows) {
    ordered_json client;
    // ordered_json keeps keys as inserted, which holds the JSON to the column order of the CSV.
    for (const Column& column : kColumns) client[column.name] = column.value(row);
    clients.push_back(std::move(client));
  }
  book["clients"] = std::move(clients);
  return book.dump(2) + "\n";
}

}  // namespace

// Returns 2 when the folder cannot be listed, before any output; 1 when a client had a problem or
// the output could not be written; else 0.
int RunBookExport(const std::string& folder, const std::string& output, BookFormat format,
                  std::ostream& err) {
  Result<std::vector<FolderClient>> listed = ListClientFolder(folder);
  if (!listed) {
    err << "prepay: " << listed.error().message << "\n";
    return 2;
  }
  std::vector<BookRow> rows;
  rows.reserve(listed->size());
  int status = 0;
  for (FolderClient& client : *listed) {
    rows.push_back(ReadBookRow(std::move(client)));
    // The loop goes on after a problem, so one bad file does not cost the others their rows.
    if (!rows.back().problem.empty()) {
      err << "prepay: " << rows.back().problem << "\n";
      status = 1;
    }
  }
  const std::string bytes = format == BookFormat::Csv ? BookCsv(rows) : BookJson(folder, rows);
  if (Status written = WriteFileAtomically(output, bytes); !written) {
    err << "prepay: cannot write " << output << ": " << written.error().message << "\n";
    return 1;
  }
  return status;
}

}  // namespace prepay
