// A small reader of the client file's TOML names, only for the export; the
// program's own client-file reader takes its place when it is there.
#include "export/client_for_export.h"

#include <toml++/toml.h>

#include <cmath>
#include <cstdio>

#include "compute/loan_computation.h"

namespace prepay {
namespace {

// Carries the reason a client file is turned down from any depth of the reading up to
// LoadClientForExport(), which adds the path.
struct Refusal {
  std::string what;
};

// A missing key and a value of the wrong type get separate messages. A whole number is accepted
// where a double is asked for, so a balance may be written without decimals.
template <typename T>
T Required(const toml::table& file, std::string_view key) {
  if (!file.contains(key))
    throw Refusal{"missing " + std::string(key)};
  const std::optional<T> value = file[key].value<T>();
  if (!value)
    throw Refusal{std::string(key) + " has the wrong type"};
  return *value;
}

// The fallback stands in only for an absent key; one that is present with the wrong type is still
// refused.
template <typename T>
T Optional(const toml::table& file, std::string_view key, T fallback) {
  return file.contains(key) ? Required<T>(file, key) : fallback;
}

// "YYYY-MM-DD" or "YYYY-MM": the numbers in order.
std::vector<int> DateParts(const std::string& text, int count, std::string_view key) {
  int year = 0, month = 0, day = 0;
  // Catches anything after the date: "2027-02-28x" fills four fields instead of three, so the
  // count no longer matches and the text is refused.
  char tail = 0;
  const int read = count == 3
                       ? std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail)
                       : std::sscanf(text.c_str(), "%4d-%2d%c", &year, &month, &tail);
  if (read != count || month < 1 || month > 12 || (count == 3 && (day < 1 || day > 31)))
    throw Refusal{std::string(key) + " is not a date like " +
                  (count == 3 ? "\"2027-02-28\"" : "\"2028-06\"")};
  // The day stays 0 for the "YYYY-MM" form.
  return {year, month, day};
}

// Fills the record first, then the extra payments, and computes the loan last, because the
// computation needs all of them. A throw on the way leaves the model half filled, and the caller
// discards it.
void Load(const std::string& path, MortgageModel& model, std::optional<double>& rate) {
  const toml::table file = toml::parse_file(path);
  MortgageRecord& record = model.record;
  record.clientName = Optional<std::string>(file, "client", "");
  record.streetAddress = Optional<std::string>(file, "address", "");
  record.originalBalance = Required<double>(file, "original_balance");
  record.termMonths = static_cast<int16_t>(Required<int64_t>(file, "term_months"));
  record.interestRate = Required<double>(file, "interest_rate");
  record.paymentsMade = static_cast<int16_t>(Optional<int64_t>(file, "payments_made", 0));
  const std::vector<int> next =
      DateParts(Required<std::string>(file, "next_payment"), 3, "next_payment");
  record.entryYear = static_cast<int16_t>(next[0]);
  record.entryMonth = static_cast<int16_t>(next[1]);
  record.entryDay = static_cast<int16_t>(next[2]);
  record.optionalExtraPayment = Optional<double>(file, "extra_monthly", 0.0);
  if (file.contains("investment_rate"))
    rate = Required<double>(file, "investment_rate");
  // Checked before the term is used to bound the lump sum months below.
  if (record.termMonths < 1 || record.termMonths > MaxScheduleMonths)
    throw Refusal{"term_months out of range"};

  // Must come before the lump sums, which are assigned and not added: a lump sum replaces what its
  // month held, and the later of two for one month wins.
  SpreadExtraPayment(model, record.optionalExtraPayment);
  bool anyLumpSum = false;
  if (const toml::array* sums = file["lump_sum"].as_array()) {
    for (const toml::node& node : *sums) {
      const toml::table* sum = node.as_table();
      if (sum == nullptr)
        throw Refusal{"lump_sum is not a table"};
      const std::vector<int> when = DateParts(Required<std::string>(*sum, "month"), 2, "month");
      // Months are counted from the next payment, which is 1. With the next payment in November
      // 2027, February 2028 gives 12 + 2 - 11 + 1 = 4.
      const int month = (when[0] - record.entryYear) * 12 + when[1] - record.entryMonth + 1;
      if (month < 1 || month > record.termMonths)
        throw Refusal{"lump_sum month " + Required<std::string>(*sum, "month") +
                      " outside the term"};
      model.extraPayments(month) = static_cast<int16_t>(Required<int64_t>(*sum, "amount"));
      anyLumpSum = true;
    }
  }
  record.lumpSumAnswer = anyLumpSum ? std::string("Y") : std::string("N");
  // The file's own outstanding balance, when present, decides which source the computation is told
  // to use.
  BalanceSource source = BalanceSource::RollForward;
  if (file.contains("outstanding_balance")) {
    record.outstandingBalance = Required<double>(file, "outstanding_balance");
    source = BalanceSource::AsEntered;
  }
  if (ComputeLoan(model, source) == BuildOutcome::ExceedsCapacity)
    throw Refusal{"the loan does not pay off within " + std::to_string(MaxScheduleMonths) +
                  " months"};
}

}  // namespace

// Parse errors and refusals come back as text in `error`, and the model is then null, so callers
// must test before using it.
ClientForExport LoadClientForExport(const std::string& path) {
  ClientForExport client;
  client.model = std::make_unique<MortgageModel>();
  try {
    Load(path, *client.model, client.investmentRate);
  } catch (const toml::parse_error& error) {
    client.error = path + ":" + std::to_string(error.source().begin.line) + ": " +
                   std::string(error.description());
  } catch (const Refusal& refusal) {
    client.error = path + ": " + refusal.what;
  }
  if (!client.error.empty())
    client.model.reset();
  return client;
}

}  // namespace prepay
