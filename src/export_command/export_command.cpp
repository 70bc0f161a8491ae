/*
 * Turns the arguments after "export" into a request and carries it out as a single client's
 * export, a batch or a book. RunExport answers --help first, then parses, reads the configuration
 * and settles paper and date, and after that picks the form. A single client goes straight to
 * ExportClient and its problems are printed here; a batch hands RunBatchExport a callback that
 * runs the same ExportClient for a client; a book goes to RunBookExport. ExportClient loads the
 * plan, lays the options over it, then makes and writes one output after another. ExportWritesPdf
 * goes through the same Parse, so both read a command line alike.
 */
#include "export_command/export_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

#include "client_files/client_file.h"
#include "client_files/client_file_store.h"
#include "client_files/prepay_config.h"
#include "compute/loan_computation.h"
#include "compute/loan_rules.h"
#include "compute/recast.h"
#include "export/csv_export.h"
#include "export/interactive_plan.h"
#include "export/json_export.h"
#include "export/plan_printout.h"
#include "export_command/batch_export.h"
#include "export_command/book_export.h"
#include "machine/base/option_reader.h"
#include "machine/base/result.h"
#include "machine/system/output_file.h"
#include "machine/system/regular_file.h"
#include "machine/system/standard_output.h"

namespace prepay {
namespace {

// Chosen from the output's name by KindOf; it decides which maker ExportClient calls and whether
// the bytes go to a file or to the stream.
enum class OutputKind { Pdf, Text, Csv, Json, Html, StandardOutput };

// The path stays as typed, "-" included, because the error lines quote it.
struct Output {
  std::string path;
  OutputKind kind;
};

// Values given as options, each over the client file's own.
struct LoanOverrides {
  // An empty optional means the option was not given, so an explicit "no" for refinanced or
  // pmiRequest still differs from silence and can replace a "yes" in the file.
  std::optional<double> homePrice;
  std::optional<double> appraisedValue;
  std::optional<bool> refinanced;
  std::optional<double> pmiMonthly;
  std::optional<bool> pmiRequest;
  std::optional<CalendarMonth> recastMonth;
  std::optional<double> recastFee;

  // When this is false ExportClient keeps the plan as it was read and does not compute it again. A
  // new override has to be added here too, or giving it alone would change nothing.
  bool any() const {
    return homePrice || appraisedValue || refinanced || pmiMonthly || pmiRequest || recastMonth ||
           recastFee;
  }
};

// Holds one client's export as parsed. In a batch clientFile and outputs stay empty here and are
// filled in on a copy for each client; for a book outputs holds exactly one entry.
struct ExportRequest {
  std::string clientFile;
  std::vector<Output> outputs;
  std::optional<double> investmentRate;
  SchedulePlans plans = SchedulePlans::Optional;
  // Left empty by Parse when --paper is absent, so that RunExport can tell "not given" from
  // "letter" and let the configuration speak.
  std::optional<Paper> paper;  // else the configuration's, else letter
  PdfLayout layout = PdfLayout::Client;
  PrinterCharset charset = PrinterCharset::Utf8;
  // Mortgage insurance and recast values over the client file's.
  LoanOverrides overrides;
  std::string bookFolder;  // --book: the folder whose clients are one table
};

// Goes by the last extension without regard to case: "Lee.PDF" is a PDF and "lee.csv.txt" is text.
// Nothing is returned for an unknown extension or for none, and a file named just ".pdf" counts as
// having none.
std::optional<OutputKind> KindOf(const std::string& path) {
  if (path == "-")
    return OutputKind::StandardOutput;
  std::string extension = std::filesystem::path(path).extension().string();
  // The parameter is an unsigned char because tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".pdf")
    return OutputKind::Pdf;
  if (extension == ".txt")
    return OutputKind::Text;
  if (extension == ".csv")
    return OutputKind::Csv;
  if (extension == ".json")
    return OutputKind::Json;
  if (extension == ".html" || extension == ".htm")
    return OutputKind::Html;
  return std::nullopt;
}

// The same limits as the summary's question and the client file.
Result<double> InvestmentRate(const std::string& text) {
  char* end = nullptr;
  const double rate = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "6.5%" leaves `end` at the percent sign
  // and is refused. An empty text leaves `end` at the terminator and would pass for 0, hence its
  // own test.
  if (text.empty() || *end != '\0' || !InvestmentRateAccepted(rate))
    return Error{"--investment-rate wants a number from " + LimitText(kLowestInvestmentRate) +
                 " to " + LimitText(kHighestInvestmentRate) + ", not '" + text + "'"};
  return rate;
}

// Dollars within the limits the client file gives the same value.
CommandOption DollarsOption(std::string_view option, std::optional<double>& into,
                            bool (*accepted)(double), const std::string& limits) {
  // `into` is held by reference: the optional must outlive the option. It is set only after the
  // value has passed, so a refused one leaves it as it was.
  return {option, [option, &into, accepted, limits](const std::string& text) -> Status {
            char* end = nullptr;
            const double dollars = std::strtod(text.c_str(), &end);
            // strtod also reads "inf" and "nan", which isfinite turns away before the option's own
            // limits are asked.
            if (text.empty() || *end != '\0' || !std::isfinite(dollars) || !accepted(dollars))
              return Error{std::string(option) + " wants " + limits + ", not '" + text + "'"};
            into = dollars;
            return Done{};
          }};
}

// A month "YYYY-MM".
CommandOption MonthOption(std::string_view option, std::optional<CalendarMonth>& into) {
  return {option, [option, &into](const std::string& text) -> Status {
            // The length is tested before each substr, which throws when it starts beyond the end
            // of a short text. "2031-04" gives year 2031 and month 4; a text of another length
            // gives 0 and 0 and is refused below.
            const CalendarMonth month{
                static_cast<int16_t>(text.size() == 7 ? std::atoi(text.substr(0, 4).c_str()) : 0),
                static_cast<int16_t>(text.size() == 7 ? std::atoi(text.substr(5, 2).c_str()) : 0)};
            // The shape is tested apart from the conversion because atoi would take "+4" or " 4"
            // as 4. The first character that is no digit must be the dash at index 4, and none may
            // follow from index 5 on.
            const bool digits = text.size() == 7 && text[4] == '-' &&
                                text.find_first_not_of("0123456789", 0) == 4 &&
                                text.find_first_not_of("0123456789", 5) == std::string::npos;
            if (!digits || !month.ok())
              return Error{std::string(option) + " wants a month YYYY-MM, not '" + text + "'"};
            into = month;
            return Done{};
          }};
}

// Matches the whole name, case included. The refusal lists the choices in the order given, as in
// "--plan wants optional|traditional|both, not 'all'".
template <typename T>
Result<T> OneOf(const std::string& option, const std::string& value,
                const std::vector<std::pair<std::string, T>>& choices) {
  for (const auto& [name, choice] : choices) {
    if (name == value)
      return choice;
  }
  std::string names;
  for (const auto& [name, choice] : choices) names += (names.empty() ? "" : "|") + name;
  return Error{option + " wants " + names + ", not '" + value + "'"};
}

// An option whose value is one of the named choices; `chosen` is a T or an
// optional T.
template <typename T, typename Target>
CommandOption Choice(std::string_view option, Target& chosen,
                     std::vector<std::pair<std::string, T>> choices) {
  // The choices are moved into the handler, which runs after this function has returned; `chosen`
  // is only referred to and must still exist then.
  return {option, [option, &chosen, choices = std::move(choices)](const std::string& value) {
            Result<T> choice = OneOf<T>(std::string(option), value, choices);
            if (!choice)
              return Status(choice.error());
            chosen = *choice;
            return Status(Done{});
          }};
}

// The options of one export, and with --to those of many (`batch`).
Result<ExportRequest> Parse(const std::vector<std::string>& args, BatchRequest& batch) {
  // The handlers below write into this object and into `batch` by reference, so the option list is
  // of use only during this call.
  ExportRequest request;
  std::vector<std::string> positional;
  std::vector<CommandOption> options = {
      {"--investment-rate",
       [&](const std::string& value) -> Status {
         const Result<double> rate = InvestmentRate(value);
         if (!rate)
           return rate.error();
         request.investmentRate = *rate;
         return Done{};
       }},
      Choice<SchedulePlans>("--plan", request.plans,
                            {{"optional", SchedulePlans::Optional},
                             {"traditional", SchedulePlans::Traditional},
                             {"both", SchedulePlans::Both}}),
      Choice<Paper>("--paper", request.paper, {{"letter", Paper::Letter}, {"a4", Paper::A4}}),
      Choice<PdfLayout>("--layout", request.layout,
                        {{"client", PdfLayout::Client}, {"printout", PdfLayout::Printout}}),
      Choice<PrinterCharset>("--printer-charset", request.charset,
                             {{"utf8", PrinterCharset::Utf8}, {"cp437", PrinterCharset::Cp437}}),
      DollarsOption("--home-price", request.overrides.homePrice, HomeValueAccepted,
                    "dollars above 0 and at most 99999999"),
      DollarsOption("--appraised-value", request.overrides.appraisedValue, HomeValueAccepted,
                    "dollars above 0 and at most 99999999"),
      Choice<bool>("--refinanced", request.overrides.refinanced, {{"yes", true}, {"no", false}}),
      DollarsOption("--pmi-monthly", request.overrides.pmiMonthly, MonthlyPremiumAccepted,
                    "dollars above 0 and at most 99999"),
      Choice<bool>("--pmi-request", request.overrides.pmiRequest, {{"yes", true}, {"no", false}}),
      MonthOption("--recast-month", request.overrides.recastMonth),
      DollarsOption("--recast-fee", request.overrides.recastFee, RecastFeeAccepted,
                    "dollars from 0 to 99999"),
  };
  // These handlers fill `batch`, not `request`; the tests after reading look there to see whether
  // a batch was asked for.
  for (CommandOption& option : BatchOptions(batch)) options.push_back(std::move(option));
  options.push_back({"--book", [&](const std::string& value) -> Status {
                       request.bookFolder = value;
                       return Done{};
                     }});
  const Status read =
      ReadOptions(args, options, [&](const std::string& arg, std::size_t) -> Status {
        // A lone "-" is kept as a positional argument, since it names standard output. Anything
        // longer that starts with a dash and gets here is refused as an unknown option.
        if (arg.size() > 1 && arg[0] == '-')
          return UnknownOption(arg);
        positional.push_back(arg);
        return Done{};
      });
  if (!read)
    return read.error();
  // The book is settled before the batch, so that --book together with a batch option is refused
  // here and not taken for a batch.
  if (!request.bookFolder.empty()) {
    if (!batch.folder.empty() || batch.jobsGiven || batch.formatsGiven)
      return Error{"--book writes one table; --to, --jobs and --format are for many exports"};
    if (positional.size() != 1)
      return Error{"--book DIR wants one OUTPUT, book.csv or book.json"};
    // An unknown extension is turned into Pdf, a kind the next test refuses anyway, so "book.xyz",
    // "book.pdf" and "-" all get the same message.
    request.outputs.push_back(
        {positional.front(), KindOf(positional.front()).value_or(OutputKind::Pdf)});
    if (request.outputs.front().kind != OutputKind::Csv &&
        request.outputs.front().kind != OutputKind::Json)
      return Error{"'" + positional.front() + "': the book is written as .csv or .json"};
    return request;
  }
  // Any one of the three options makes this a batch, --jobs alone included. All positional
  // arguments are then client files, and they are put into `batch` first because BatchUsageProblem
  // judges it as a whole.
  if (!batch.folder.empty() || batch.jobsGiven || batch.formatsGiven) {
    batch.clientFiles = std::move(positional);
    if (const std::optional<std::string> problem = BatchUsageProblem(batch))
      return Error{*problem};
    return request;
  }
  if (positional.empty())
    return Error{"export needs a client FILE"};
  if (positional.size() == 1)
    return Error{"export needs at least one OUTPUT"};
  request.clientFile = positional.front();
  // The first positional argument is the client and the rest are outputs: "lee.toml lee.pdf -"
  // gives two. Their order is kept and is the order of writing. One unknown kind refuses the whole
  // command before anything is read or written.
  for (std::size_t i = 1; i < positional.size(); ++i) {
    const std::optional<OutputKind> kind = KindOf(positional[i]);
    if (!kind)
      return Error{"'" + positional[i] +
                   "': unknown kind of output (.pdf, .txt, .csv, .json, .html or -)"};
    request.outputs.push_back({positional[i], *kind});
  }
  return request;
}

// Yields the paper and the moment of preparation, which is now unless SOURCE_DATE_EPOCH gives
// another.
Result<PdfOptions> DocumentDates(Paper paper) {
  PdfOptions options;
  options.paper = paper;
  options.prepared = std::time(nullptr);
  // A variable that is set but empty counts as unset.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    // The whole text must be a number: "86400s" stops at the "s" and is refused, where ignoring
    // the rest would fix a date nobody asked for.
    if (*end != '\0' || seconds < 0)
      return Error{"SOURCE_DATE_EPOCH wants whole seconds, not '" + std::string(epoch) + "'"};
    options.prepared = static_cast<std::time_t>(seconds);
    options.fixedDates = true;
  }
  return options;
}

// An output that is the client file itself (under whatever name) would be
// replaced by the printout.
std::optional<std::string> OverwritesTheClient(const ExportRequest& request) {
  // Standard output is left out because its "-" is no file name, and looking it up could hit a
  // file that happens to be called that.
  for (const Output& output : request.outputs) {
    if (output.kind != OutputKind::StandardOutput && SameFile(output.path, request.clientFile))
      return output.path + " is the client file " + request.clientFile +
             "; give the output another name";
  }
  return std::nullopt;
}

// A reader of standard output that has gone makes writes fail (EPIPE) instead
// of ending the export, whose other outputs are still written.
class PipeSignalIgnored {
 public:
  // The earlier handling of SIGPIPE is kept in previous_ and put back by the destructor, so the
  // change lasts as long as the object. It applies to the whole process, not just to one stream.
  PipeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~PipeSignalIgnored() { sigaction(SIGPIPE, &previous_, nullptr); }
  // A copy would restore the signal when it is destroyed, while the first object still relies on
  // it being ignored.
  PipeSignalIgnored(const PipeSignalIgnored&) = delete;
  PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

// The plan with the options' values over the file's; the recast month must fit
// the plan as the file's must.
Result<LoanPlan> WithOverrides(const LoanPlan& plan, const LoanOverrides& overrides) {
  // A copy is changed and the plan passed in stays as it was; the recast check below still needs
  // the file's own terms. `insurance` refers into this copy.
  LoanTerms terms = plan.terms;
  MortgageInsurance& insurance = terms.insurance;
  // Values that may be missing stay optional: with neither an option nor a value in the file the
  // result is still empty. Those that always have a value use value_or.
  insurance.homePrice = overrides.homePrice ? overrides.homePrice : insurance.homePrice;
  insurance.appraisedValue =
      overrides.appraisedValue ? overrides.appraisedValue : insurance.appraisedValue;
  insurance.refinanced = overrides.refinanced.value_or(insurance.refinanced);
  insurance.monthlyPremium = overrides.pmiMonthly ? overrides.pmiMonthly : insurance.monthlyPremium;
  insurance.request = overrides.pmiRequest.value_or(insurance.request);
  // The fee is replaced on its own, without a month given, so --recast-fee can also change the fee
  // of a recast the file already holds.
  terms.recast.fee = overrides.recastFee.value_or(terms.recast.fee);
  if (overrides.recastMonth) {
    terms.recast.month = overrides.recastMonth;
    // Checked as a file's recast month is: against the plan without a recast
    // taken, which pays off before a recast one.
    std::optional<LoanPlan> untaken;
    if (plan.terms.recast.taken) {
      // Starts from the file's terms, not from the changed ones, so the other options have no part
      // in whether the month is accepted.
      LoanTerms without = plan.terms;
      without.recast.taken = false;
      Result<LoanPlan> computed = ComputeLoan(without);
      if (!computed)
        return computed.error();
      untaken = std::move(*computed);
    }
    // Without a recast taken the plan itself is the one to check against, and the second
    // computation is spared.
    const RecastCheck check = CheckRecast(untaken ? *untaken : plan, *overrides.recastMonth);
    if (check != RecastCheck::Accepted) {
      return Error{"--recast-month " + IsoMonth(*overrides.recastMonth) + " " +
                   std::string(RecastRefusal(check))};
    }
  }
  // Computed afresh from the terms, because the schedule and totals in the old plan belong to the
  // old values.
  return ComputeLoan(terms);
}

// Reads the client file and writes its outputs. Every problem is one line;
// one that stops the whole client (status 2, nothing written) names its file.
ClientExported ExportClient(const ExportRequest& request, const PdfWriter& writePdf,
                            const PdfOptions& pdf, const PrepayConfig& config, std::ostream& out,
                            const std::filesystem::path& flushedLater = {}) {
  // Everything that can stop the client comes before the first write: reading, the overwrite test,
  // the rate, the overrides. From the loop on a failure costs just that output and the status
  // becomes 1.
  Result<LoadedClient> read = ReadClient(request.clientFile);
  if (!read)
    return {2, {read.error().message}};
  LoadedClient client = std::move(*read);
  if (const auto problem = OverwritesTheClient(request))
    return {2, {*problem}};
  // The option wins over the file's rate. One of them must be there whatever the outputs are, even
  // for a CSV alone.
  std::optional<double> investmentRate = request.investmentRate;
  if (!investmentRate)
    investmentRate = client.plan->terms.investmentRate;
  if (!investmentRate) {
    // The command was right; only the client's answer is missing.
    return {2,
            {request.clientFile + " holds no investment_rate: give one with --investment-rate R"}};
  }

  if (request.overrides.any()) {
    Result<LoanPlan> overridden = WithOverrides(*client.plan, request.overrides);
    if (!overridden)
      return {2, {request.clientFile + ": " + overridden.error().message}};
    *client.plan = std::move(*overridden);
  }
  const LoanPlan& model = *client.plan;
  const PlanChoices choices{*investmentRate, request.plans};
  // Made when the first output that reads it is written, then carried to the
  // rest: the CSV and the HTML alone never need it.
  std::optional<PlanAnalysis> analysed;
  // Called inside the try below, so an exception from the analysis becomes that output's problem.
  // `analysed` is then still empty and the next output that needs it tries again. The reference
  // returned holds until this function ends.
  const auto analysis = [&]() -> const PlanAnalysis& {
    if (!analysed)
      analysed = AnalysePlan(model, choices.investmentRate);
    return *analysed;
  };
  ClientExported exported;
  for (const Output& output : request.outputs) {
    std::string bytes;
    std::string problem;
    // Covers the making of the bytes, not the writing, which reports failure through its Status.
    try {
      switch (output.kind) {
        case OutputKind::Pdf:
          // An empty std::function compares equal to nullptr and would throw if called. Testing
          // first gives a clear message and spares the analysis.
          if (writePdf == nullptr) {
            problem = "only prepay-export writes a PDF";
          } else if (Result<std::string> document =
                         writePdf(model, choices, analysis(), request.layout, pdf,
                                  {config.adviser, config.firm, config.phone, config.email})) {
            bytes = std::move(*document);
          } else {
            problem = document.error().message;
          }
          break;
        case OutputKind::Text:
        case OutputKind::StandardOutput:
          bytes = PlanPrintout(model, choices, analysis(), request.charset);
          break;
        case OutputKind::Csv:
          // Takes neither the rate nor the plan choices, so of the options only the overrides,
          // already part of the model, can alter it.
          bytes = ScheduleCsv(model);
          break;
        case OutputKind::Json:
          bytes = PlanJson(model, choices, analysis());
          break;
        case OutputKind::Html:
          // The date comes from the same PdfOptions as the PDF's, which is how SOURCE_DATE_EPOCH
          // reaches the HTML.
          bytes = InteractivePlanHtml(model, choices, PreparedDate(pdf),
                                      {config.adviser, config.firm, config.phone, config.email});
          break;
      }
    } catch (const std::exception& error) {
      problem = error.what();
    }
    // Bytes are written only once they are complete; when making them failed, the file already at
    // that path is left alone.
    if (problem.empty()) {
      if (output.kind == OutputKind::StandardOutput) {
        if (Status written = WriteStandardOutput(out, bytes); !written)
          problem = written.error().message;
      } else {
        // flushedLater is empty for a single export; a batch passes it on from RunBatchExport,
        // which then has the folder's flush to do.
        if (Status written = WriteFileAtomically(output.path, bytes, flushedLater); !written)
          problem = written.error().message;
      }
    }
    if (!problem.empty()) {
      // The loop goes on after a problem, so one client can return several lines. For standard
      // output the line reads "cannot write -: " and the reason.
      exported.problems.push_back("cannot write " + output.path + ": " + problem);
      exported.status = 1;
    }
  }
  return exported;
}

}  // namespace

// The rate limits are put in from the constants that the refusal of --investment-rate also prints,
// so the two texts cannot drift apart. The first literal is made a std::string because two
// literals cannot be joined with +.
std::string ExportUsage() {
  return std::string(
             "usage: prepay export FILE [options] OUTPUT...\n"
             "       prepay export --to DIR [--jobs N] [--format KINDS] [options] FILE...\n"
             "       prepay export --book DIR book.csv|book.json\n"
             "\n"
             "Writes the plan of the client in FILE to each OUTPUT, no terminal needed:\n"
             ".pdf the document, .txt the printout of reports 2, 4, 5, 7, 8 and 9,\n"
             ".csv the schedule, .json the figures, .html the interactive plan,\n"
             "- the printout on standard output.\n"
             "With --to, each FILE's outputs go into DIR named after it (lee.toml: lee.pdf).\n"
             "With --book, one row per client file of DIR: the book of clients at a glance.\n"
             "\n"
             "  --investment-rate R           the summary's rate, ") +
         LimitText(kLowestInvestmentRate) + " to " + LimitText(kHighestInvestmentRate) +
         " (else the file's)\n"
         "  --plan optional|traditional|both  amortization schedules (optional)\n"
         "  --paper letter|a4             PDF paper size (letter, or the configuration's)\n"
         "  --layout client|printout      PDF for the client (client), or the printer's pages\n"
         "  --printer-charset utf8|cp437  bytes of the text outputs (utf8)\n"
         "  --home-price D                the home's price, for mortgage insurance\n"
         "  --appraised-value D           its appraised value\n"
         "  --refinanced yes|no           a refinance: the appraisal is the value (no)\n"
         "  --pmi-monthly D               the insurance premium with each payment\n"
         "  --pmi-request yes|no          cancellation asked for when allowed (yes)\n"
         "  --recast-month YYYY-MM        recast after the payment of that month\n"
         "  --recast-fee D                the lender's fee for the recast (0)\n"
         "  --to DIR                      write each FILE's outputs into DIR\n"
         "  --format KINDS                with --to: some of pdf,txt,csv,json,html (pdf)\n"
         "  --jobs N                      with --to: clients at once (one a core)\n"
         "  --book DIR                    one row per client file of DIR (.csv or .json)\n"
         "  --help                        show this help\n"
         "\n"
         "SOURCE_DATE_EPOCH fixes the date prepared (the same PDF and HTML bytes).\n"
         "$XDG_CONFIG_HOME/prepay/config.toml (else ~/.config/prepay/config.toml) may\n"
         "set adviser, firm, phone and email for the client's document, and paper and\n"
         "printer defaults; options on the command line win.\n"
         "man prepay tells all.\n";
}

Status WriteFileAtomically(const std::string& path, std::string_view bytes,
                           const std::filesystem::path& flushedLater) {
  FileSystem files;
  return WriteOutputFile(files, path, bytes, flushedLater);
}

// Parses into a batch and request of its own and drops them; nothing is read from the client file
// or the configuration.
bool ExportWritesPdf(const std::vector<std::string>& args) {
  BatchRequest batch;
  const Result<ExportRequest> request = Parse(args, batch);
  if (!request)
    return false;
  // In a batch the outputs are not named yet and request->outputs is empty, so the formats answer
  // instead. A book ends up below and gives false, as its one output is CSV or JSON.
  if (!batch.folder.empty())
    return std::find(batch.formats.begin(), batch.formats.end(), "pdf") != batch.formats.end();
  return std::any_of(request->outputs.begin(), request->outputs.end(),
                     [](const Output& output) { return output.kind == OutputKind::Pdf; });
}

int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              PdfWriter writePdf) {
  // Looked for before parsing, so help is shown even when the other arguments are wrong or the
  // configuration is broken.
  if (std::find(args.begin(), args.end(), "--help") != args.end())
    return WriteAnswer(ExportUsage(), out, err);
  BatchRequest batch;
  Result<ExportRequest> parsed = Parse(args, batch);
  if (!parsed)
    return RefuseUsage(parsed.error(), ExportUsage(), err);
  ExportRequest request = std::move(*parsed);
  // Read after the arguments are accepted, so a usage error is reported first. A failure here
  // prints no usage text, since the command itself was right.
  Result<PrepayConfig> configured = ReadConfig();
  if (!configured) {
    err << "prepay: " << configured.error().message << "\n";
    return 2;
  }
  const PrepayConfig config = std::move(*configured);
  // The option comes first, then the configuration; any configured value other than "a4" gives
  // letter. From here on the optional is filled, which the next step relies on.
  if (!request.paper)
    request.paper = config.paper == "a4" ? Paper::A4 : Paper::Letter;
  // Done for every form of the command, so a malformed SOURCE_DATE_EPOCH stops a CSV export or a
  // book as well. `pdf` refers into this result, which must live until the export is over.
  const Result<PdfOptions> dated = DocumentDates(*request.paper);
  if (!dated)
    return RefuseUsage(dated.error(), ExportUsage(), err);
  const PdfOptions& pdf = *dated;
  if (!request.bookFolder.empty())
    return RunBookExport(
        request.bookFolder, request.outputs.front().path,
        request.outputs.front().kind == OutputKind::Csv ? BookFormat::Csv : BookFormat::Json, err);
  if (!batch.folder.empty()) {
    // Captures by reference, so it must not be called after RunExport returns.
    const auto exportClient = [&](const std::string& clientFile,
                                  const std::vector<std::string>& outputs,
                                  const std::filesystem::path& flushedLater) {
      // Each call works on a copy: pushing into the shared request would add one client's outputs
      // to the next one's.
      ExportRequest client = request;
      client.clientFile = clientFile;
      // KindOf is dereferenced without a test, so every name passed in must carry an extension it
      // knows.
      for (const std::string& output : outputs) client.outputs.push_back({output, *KindOf(output)});
      return ExportClient(client, writePdf, pdf, config, out, flushedLater);
    };
    return RunBatchExport(batch, exportClient, err);
  }
  // Set up just for the single export, the one form here that can write to standard output, and
  // kept until its problems have been printed.
  const PipeSignalIgnored pipeSignalIgnored;
  const ClientExported exported = ExportClient(request, writePdf, pdf, config, out);
  for (const std::string& problem : exported.problems) err << "prepay: " << problem << "\n";
  return exported.status;
}

}  // namespace prepay
