#include "client_files/client_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include "client_files/toml_parser.h"
#include "compute/balance_roll_forward.h"
#include "compute/loan_computation.h"
#include "compute/loan_rules.h"
#include "compute/payment_solver.h"
#include "compute/recast.h"
#include "machine/base/short_text.h"
#include "machine/system/regular_file.h"
#include "model/cents_display.h"
#include "model/money.h"
#include "model/numeric.h"

namespace prepay {
namespace {

// The first refusal, carried out of the reading.
struct Refusal {
  ClientFileProblem problem;
};

[[noreturn]] void Refuse(int line, std::string what) {
  throw Refusal{{line, std::move(what)}};
}

int LineOf(const toml::node& node) {
  return static_cast<int>(node.source().begin.line);
}

double Number(const toml::node& node, std::string_view key) {
  if (const auto* integer = node.as_integer())
    return static_cast<double>(integer->get());
  if (const auto* floating = node.as_floating_point()) {
    if (std::isfinite(floating->get()))
      return floating->get() + 0.0;  // -0 reads as 0, as typed
  }
  Refuse(LineOf(node), std::string(key) + " must be a number");
}

std::string BalanceRefusal(std::string_view key, double balance) {
  if (CheckBalance(balance) == BalanceCheck::AboveLargest) {
    return std::string(key) + " must be at most " +
           std::to_string(static_cast<long long>(kLargestBalance));
  }
  return std::string(key) + " must be above 0";
}

bool Boolean(const toml::node& node, std::string_view key) {
  if (const auto* mark = node.as_boolean())
    return mark->get();
  Refuse(LineOf(node), std::string(key) + " must be true or false");
}

std::string Text(const toml::node& node, std::string_view key) {
  if (const auto* text = node.as_string())
    return text->get();
  Refuse(LineOf(node), std::string(key) + " must be a quoted text");
}

// Digits at fixed places: "YYYY-MM" and "YYYY-MM-DD".
std::optional<std::vector<int>> DateParts(std::string_view text, std::size_t parts) {
  const std::size_t length = parts == 2 ? 7 : 10;
  if (text.size() != length)
    return std::nullopt;
  std::vector<int> values;
  for (std::size_t at = 0, width = 4; at < length; at += width + 1, width = 2) {
    if (at > 0 && text[at - 1] != '-')
      return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
      if (text[i] < '0' || text[i] > '9')
        return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    values.push_back(value);
  }
  return values;
}

// The keys a client file may hold, in the order it is written.
constexpr std::string_view kKeys[] = {"client",
                                      "address",
                                      "original_balance",
                                      "term_months",
                                      "interest_rate",
                                      "payments_made",
                                      "outstanding_balance",
                                      "outstanding_balance_entered",
                                      "next_payment",
                                      "extra_monthly",
                                      "investment_rate",
                                      "thirteenth_month",
                                      "target_payoff",
                                      "target_saving",
                                      "home_price",
                                      "appraised_value",
                                      "refinanced",
                                      "pmi_monthly",
                                      "pmi_request",
                                      "recast_month",
                                      "recast_fee",
                                      "recast_taken",
                                      "notes",
                                      "lump_sum"};

class Reader {
 public:
  Reader(const toml::table& root, LoanTerms& terms) : root_(root), terms_(terms) {}

  void Read();

 private:
  const toml::node* Find(std::string_view key) const { return root_.get(key); }
  const toml::node& Required(std::string_view key) const {
    const toml::node* node = Find(key);
    if (!node)
      Refuse(1, std::string(key) + " is missing");
    return *node;
  }

  void CheckKeys() const;
  void ReadLoan();
  void ReadBalanceEntered(const toml::node& node, bool balanceGiven);
  void ReadDate();
  void ReadNames();
  void ReadExtras();
  void CheckPlanOf() const;
  void ReadInvestmentRate();
  void ReadNotes();
  void ReadStrategyGoals();
  void ReadInsurance();
  void ReadRecast();

  const toml::table& root_;
  LoanTerms& terms_;
  // Where an extra amount below zero stands: the plan check names it.
  std::optional<int> firstNegativeExtraLine_;
};

void Reader::CheckKeys() const {
  for (const auto& [key, node] : root_) {
    bool known = false;
    for (std::string_view name : kKeys) known = known || key.str() == name;
    if (!known)
      Refuse(static_cast<int>(key.source().begin.line), "unknown key " + ShortPiece(key.str()));
  }
}

void Reader::ReadLoan() {
  LoanTerms& terms = terms_;
  const toml::node& balance = Required("original_balance");
  terms.originalBalance = Number(balance, "original_balance");
  if (!OriginalBalanceAccepted(terms.originalBalance))
    Refuse(LineOf(balance), BalanceRefusal("original_balance", terms.originalBalance));

  const toml::node& term = Required("term_months");
  const double months = Number(term, "term_months");
  if (!TermAccepted(months))
    Refuse(LineOf(term), "term_months must be from 1 to " + std::to_string(kLongestTerm));
  terms.termMonths = StoreInt16(months);

  const toml::node& rate = Required("interest_rate");
  terms.interestRate = Number(rate, "interest_rate");
  if (!InterestRateAccepted(terms.interestRate))
    Refuse(LineOf(rate), "interest_rate must be from " + LimitText(kLowestInterestRate) + " to " +
                             LimitText(kHighestInterestRate));
  const double payment = LevelPayment(terms);
  if (!LevelPaymentRepays(terms, payment))
    Refuse(LineOf(balance),
           "the monthly payment of " + TwoDecimals(payment) + " does not pay off original_balance");

  int madeLine = 1;
  if (const toml::node* made = Find("payments_made")) {
    madeLine = LineOf(*made);
    const double count = Number(*made, "payments_made");
    if (CheckPaymentsMade(count, terms.termMonths) != PaymentsMadeCheck::Accepted) {
      Refuse(madeLine,
             "payments_made must be from 0 to the term, " + std::to_string(terms.termMonths));
    }
    terms.paymentsMade = StoreInt16(count);
  }
  terms.outstandingBalance = RolledForwardBalance(terms, payment);

  int outstandingLine = madeLine;
  const toml::node* outstanding = Find("outstanding_balance");
  if (outstanding) {
    outstandingLine = LineOf(*outstanding);
    const double rolled = terms.outstandingBalance;
    terms.outstandingBalance = Number(*outstanding, "outstanding_balance");
    // Files without the mark below: a figure of its own is one that differs.
    terms.outstandingBalanceEntered = terms.outstandingBalance != rolled;
  }
  if (const toml::node* entered = Find("outstanding_balance_entered"))
    ReadBalanceEntered(*entered, outstanding != nullptr);
  if (!OutstandingBalanceAccepted(terms.outstandingBalance))
    Refuse(outstandingLine, BalanceRefusal("outstanding_balance", terms.outstandingBalance));
  if (!LevelPaymentPaysOff(terms, payment, terms.outstandingBalance)) {
    Refuse(outstandingLine, "the monthly payment does not pay off the outstanding balance within " +
                                std::to_string(MaxScheduleMonths) + " months");
  }
}

// The mark says which the balance is, even when a figure of its own equals
// the rolled-forward one.
void Reader::ReadBalanceEntered(const toml::node& node, bool balanceGiven) {
  const auto* mark = node.as_boolean();
  if (!mark)
    Refuse(LineOf(node), "outstanding_balance_entered must be true or false");
  if (mark->get() && !balanceGiven)
    Refuse(LineOf(node), "outstanding_balance_entered needs outstanding_balance");
  if (!mark->get() && terms_.outstandingBalanceEntered) {
    Refuse(LineOf(node),
           "outstanding_balance is not the rolled-forward balance, yet outstanding_balance_entered "
           "is false");
  }
  terms_.outstandingBalanceEntered = mark->get();
}

void Reader::ReadDate() {
  LoanTerms& terms = terms_;
  const toml::node& node = Required("next_payment");
  const int line = LineOf(node);
  std::optional<std::vector<int>> parts;
  if (const auto* date = node.as_date()) {
    parts = std::vector<int>{date->get().year, date->get().month, date->get().day};
  } else if (const auto* text = node.as_string()) {
    parts = DateParts(text->get(), 3);
  }
  if (!parts)
    Refuse(line, "next_payment must be a date \"YYYY-MM-DD\"");
  // A session holds years below 30 too (a negative year typed): the file's
  // year is taken as written.
  const int year = (*parts)[0];
  const auto month = static_cast<int16_t>((*parts)[1]);
  const auto day = static_cast<int16_t>((*parts)[2]);
  if (!PaymentYearAccepted(year)) {
    Refuse(line, "next_payment must have a year from " + std::to_string(kFirstPaymentYear) +
                     " to " + std::to_string(kLastPaymentYear));
  }
  if (!MonthAccepted(month) || !DayAccepted(day))
    Refuse(line, "next_payment must have a month from 1 to 12 and a day from 1 to 31");
  terms.setEntryDate({static_cast<int16_t>(year), month, day});
}

void Reader::ReadNames() {
  const auto read = [this](std::string_view key, std::string& into) {
    const toml::node* node = Find(key);
    if (!node)
      return;
    into = Text(*node, key);
    for (const char c : into) {
      if (static_cast<unsigned char>(c) < 32 || c == 127)
        Refuse(LineOf(*node), std::string(key) + " must not hold control characters");
    }
    if (!NameTextFits(into)) {
      Refuse(LineOf(*node), std::string(key) + " must be at most " +
                                std::to_string(kLongestNameText) + " letters");
    }
  };
  read("client", terms_.clientName);
  read("address", terms_.streetAddress);
}

void Reader::ReadExtras() {
  LoanTerms& terms = terms_;
  if (const toml::node* extra = Find("extra_monthly")) {
    terms.optionalExtraPayment = Number(*extra, "extra_monthly");
    if (!WholeDollarsFit(terms.optionalExtraPayment))
      Refuse(LineOf(*extra), "extra_monthly must be from -32768 to 32767");
    if (terms.optionalExtraPayment < 0)
      firstNegativeExtraLine_ = LineOf(*extra);
  }
  ApplyExtraPayment(terms, terms.optionalExtraPayment);
  terms.lumpSumAnswer = "N";

  const toml::node* lumps = Find("lump_sum");
  if (!lumps)
    return;
  const toml::array* array = lumps->as_array();
  if (!array || !array->is_array_of_tables())
    Refuse(LineOf(*lumps), "lump_sum must be tables, each [[lump_sum]] with month and amount");
  std::map<int, int> lineOfMonth;
  for (const toml::node& element : *array) {
    const toml::table& lump = *element.as_table();
    for (const auto& [key, node] : lump) {
      if (key.str() != "month" && key.str() != "amount")
        Refuse(static_cast<int>(key.source().begin.line), "unknown key " + ShortPiece(key.str()));
    }
    const toml::node* monthNode = lump.get("month");
    const toml::node* amountNode = lump.get("amount");
    if (!monthNode || !amountNode)
      Refuse(LineOf(lump), "lump_sum needs a month and an amount");
    const std::string monthText = Text(*monthNode, "month");
    const std::optional<std::vector<int>> parts = DateParts(monthText, 2);
    if (!parts || !MonthAccepted(static_cast<int16_t>((*parts)[1])))
      Refuse(LineOf(*monthNode), "lump_sum month must be a payment month \"YYYY-MM\"");
    const CalendarMonth calendar{static_cast<int16_t>((*parts)[0]),
                                 static_cast<int16_t>((*parts)[1])};
    const int month = MonthsBetween(MonthOf(terms.entryDate()), calendar) + 1;
    if (month < 1 || month > terms.termMonths)
      Refuse(LineOf(*monthNode), "lump_sum month " + monthText + " is outside the term");
    if (const auto earlier = lineOfMonth.find(month); earlier != lineOfMonth.end()) {
      Refuse(LineOf(*monthNode), "lump_sum month " + monthText + " is given twice (also on line " +
                                     std::to_string(earlier->second) + ")");
    }
    lineOfMonth[month] = LineOf(*monthNode);
    const double amount = Number(*amountNode, "amount");
    if (!WholeDollarsFit(amount))
      Refuse(LineOf(*amountNode), "lump_sum amount must be from -32768 to 32767");
    if (amount < 0 && !firstNegativeExtraLine_)
      firstNegativeExtraLine_ = LineOf(*amountNode);
    terms.extraPayments(month) = StoreInt16(amount);
    terms.lumpSumAnswer = "Y";
  }
}

void Reader::CheckPlanOf() const {
  const int line = firstNegativeExtraLine_.value_or(1);
  switch (CheckPlan(terms_)) {
    case PlanCheck::Accepted:
      return;
    case PlanCheck::ExceedsCapacity:
      Refuse(line, "these extra amounts do not pay off the loan within " +
                       std::to_string(MaxScheduleMonths) + " months");
    case PlanCheck::PaysOffLater:
      Refuse(line, "these extra amounts would pay the loan off later, not sooner");
  }
}

void Reader::ReadInvestmentRate() {
  const toml::node* rate = Find("investment_rate");
  if (!rate)
    return;
  const double investmentRate = Number(*rate, "investment_rate");
  if (!InvestmentRateAccepted(investmentRate))
    Refuse(LineOf(*rate), "investment_rate must be from " + LimitText(kLowestInvestmentRate) +
                              " to " + LimitText(kHighestInvestmentRate));
  terms_.investmentRate = investmentRate;
}

// Any text, lines included: prepay never shows or prints it, only keeps it.
void Reader::ReadNotes() {
  if (const toml::node* notes = Find("notes"))
    terms_.notes = Text(*notes, "notes");
}

void Reader::ReadStrategyGoals() {
  StrategyGoals& goals = terms_.strategyGoals;
  if (const toml::node* month = Find("thirteenth_month")) {
    const double value = Number(*month, "thirteenth_month");
    if (!ThirteenthMonthAccepted(value))
      Refuse(LineOf(*month), "thirteenth_month must be from 1 to 12");
    goals.thirteenthMonth = StoreInt16(value);
  }
  if (const toml::node* payoff = Find("target_payoff")) {
    const std::optional<std::vector<int>> parts = DateParts(Text(*payoff, "target_payoff"), 2);
    if (parts)
      goals.targetPayoff = AcceptedTargetPayoff((*parts)[1], (*parts)[0]);
    if (!goals.targetPayoff) {
      Refuse(LineOf(*payoff), "target_payoff must be a month \"YYYY-MM\" with a year from " +
                                  std::to_string(kFirstPaymentYear) + " to " +
                                  std::to_string(kLastPaymentYear));
    }
  }
  if (const toml::node* saving = Find("target_saving")) {
    const double value = Number(*saving, "target_saving");
    if (!TargetSavingAccepted(value)) {
      Refuse(LineOf(*saving), "target_saving must be above 0 and at most " +
                                  std::to_string(static_cast<long>(kLargestTargetSaving)));
    }
    goals.targetSaving = value;
  }
}

void Reader::ReadInsurance() {
  MortgageInsurance& insurance = terms_.insurance;
  const auto dollars = [this](std::string_view key, double largest, auto accepted) {
    const toml::node* node = Find(key);
    if (!node)
      return std::optional<double>();
    const double value = Number(*node, key);
    if (!accepted(value)) {
      Refuse(LineOf(*node), std::string(key) + " must be above 0 and at most " +
                                std::to_string(static_cast<long>(largest)));
    }
    return std::optional<double>(value);
  };
  insurance.homePrice = dollars("home_price", kLargestHomeValue, HomeValueAccepted);
  insurance.appraisedValue = dollars("appraised_value", kLargestHomeValue, HomeValueAccepted);
  insurance.monthlyPremium = dollars("pmi_monthly", kLargestMonthlyPremium, MonthlyPremiumAccepted);
  if (const toml::node* refinanced = Find("refinanced"))
    insurance.refinanced = Boolean(*refinanced, "refinanced");
  if (const toml::node* request = Find("pmi_request"))
    insurance.request = Boolean(*request, "pmi_request");
}

// After the plan check: the month must fit the plan the terms make.
void Reader::ReadRecast() {
  if (const toml::node* fee = Find("recast_fee")) {
    terms_.recast.fee = Number(*fee, "recast_fee");
    if (!RecastFeeAccepted(terms_.recast.fee)) {
      Refuse(LineOf(*fee), "recast_fee must be from 0 to " +
                               std::to_string(static_cast<long>(kLargestRecastFee)));
    }
  }
  const toml::node* month = Find("recast_month");
  if (!month) {
    if (const toml::node* taken = Find("recast_taken"))
      Refuse(LineOf(*taken), "recast_taken needs recast_month");
    return;
  }
  const std::string text = Text(*month, "recast_month");
  const std::optional<std::vector<int>> parts = DateParts(text, 2);
  if (!parts || !MonthAccepted(static_cast<int16_t>((*parts)[1])))
    Refuse(LineOf(*month), "recast_month must be a payment month \"YYYY-MM\"");
  const CalendarMonth recastMonth{static_cast<int16_t>((*parts)[0]),
                                  static_cast<int16_t>((*parts)[1])};
  const RecastCheck check = CheckRecast(ComputeLoan(terms_).value(), recastMonth);
  if (check != RecastCheck::Accepted)
    Refuse(LineOf(*month), "recast_month " + text + " " + std::string(RecastRefusal(check)));
  terms_.recast.month = recastMonth;
  if (const toml::node* taken = Find("recast_taken"))
    terms_.recast.taken = Boolean(*taken, "recast_taken");
}

void Reader::Read() {
  CheckKeys();
  ReadLoan();
  ReadDate();
  ReadNames();
  ReadExtras();
  CheckPlanOf();
  ReadInvestmentRate();
  ReadNotes();
  ReadStrategyGoals();
  ReadInsurance();
  ReadRecast();
}

// The shortest decimal that reads back as the same double.
std::string FileNumber(double value) {
  // Shortest digits that read back as the same double. Amounts in the usual
  // range stay in plain notation; very large or very small ones take an
  // exponent, since TOML reads no numeral longer than 126 characters.
  const double magnitude = std::fabs(value);
  const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15);
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value + 0.0,
                    plain ? std::chars_format::fixed : std::chars_format::scientific);
  // A plain whole number reads as a TOML integer, which holds it exactly.
  return std::string(buffer, result.ptr);
}

// A text's characters as a TOML basic string holds them; line breaks and tabs
// as they are when the string may span lines.
std::string Escaped(std::string_view text, bool multiLine) {
  std::string out;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if ((code < 32 && !(multiLine && (c == '\n' || c == '\t'))) || code == 127) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", code);
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}

std::string FileText(std::string_view text) {
  return "\"" + Escaped(text, false) + "\"";
}

// Notes of more than one line are written one note line a file line.
std::string FileNotes(std::string_view notes) {
  if (notes.find('\n') == std::string_view::npos)
    return FileText(notes);
  return "\"\"\"\n" + Escaped(notes, true) + "\"\"\"";
}

std::string Digits(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))),
                     '0') +
         text;
}

// "YYYY-MM", quoted.
std::string MonthText(const CalendarMonth& month) {
  return "\"" + Digits(month.Year, 4) + "-" + Digits(month.Month, 2) + "\"";
}

}  // namespace

Result<LoadedClient, ClientFileProblem> ReadClientFile(std::string_view text,
                                                       std::string_view name) {
  toml::table root;
  try {
    root = toml::parse(text, name);
  } catch (const toml::parse_error& error) {
    return ClientFileProblem{static_cast<int>(error.source().begin.line),
                             std::string(error.description())};
  }
  auto terms = std::make_unique<LoanTerms>();
  try {
    Reader(root, *terms).Read();
  } catch (const Refusal& refusal) {
    return refusal.problem;
  }
  // The plan check above accepted these terms, so the computation builds them.
  return LoadedClient{std::make_unique<LoanPlan>(ComputeLoan(*terms).value())};
}

std::string Described(std::string_view name, const ClientFileProblem& problem) {
  return std::string(name) + ":" + std::to_string(problem.line) + ": " + problem.what;
}

Result<LoadedClient> ReadClient(const std::string& path) {
  auto file = ReadRegularFile(path);
  if (!file)
    return Error{"cannot read " + path + ": " + file.error().message};
  if (!*file)
    return Error{"cannot read " + path + ": " + std::generic_category().message(ENOENT)};
  auto read = ReadClientFile(**file, path);
  if (const ClientFileProblem* problem = (read ? nullptr : &read.error()))
    return Error{Described(path, *problem)};
  return std::move(read.value());
}

std::string ClientFileText(const LoanTerms& terms) {
  std::string out = "# prepay client file\n";
  const auto line = [&out](std::string_view key, const std::string& value) {
    out += std::string(key) + " = " + value + "\n";
  };
  line("client", FileText(terms.clientName));
  line("address", FileText(terms.streetAddress));
  line("original_balance", FileNumber(terms.originalBalance));
  line("term_months", std::to_string(terms.termMonths));
  line("interest_rate", FileNumber(terms.interestRate));
  line("payments_made", std::to_string(terms.paymentsMade));
  if (terms.outstandingBalanceEntered) {
    line("outstanding_balance", FileNumber(terms.outstandingBalance));
    line("outstanding_balance_entered", "true");
  } else {
    // The reader rolls it forward again to the last binary digit, which a
    // written figure would show as noise.
    out += "# outstanding_balance" + CentsFreeFormat(terms.outstandingBalance) +
           "is rolled forward from payments_made\n";
  }
  const PaymentDate next = terms.entryDate();
  line("next_payment", "\"" + Digits(next.Year, 4) + "-" + Digits(next.Month, 2) + "-" +
                           Digits(next.Day, 2) + "\"");
  line("extra_monthly", FileNumber(terms.optionalExtraPayment));
  if (terms.investmentRate)
    line("investment_rate", FileNumber(*terms.investmentRate));
  if (!terms.notes.empty())
    line("notes", FileNotes(terms.notes));
  const StrategyGoals& goals = terms.strategyGoals;
  if (goals.thirteenthMonth)
    line("thirteenth_month", std::to_string(*goals.thirteenthMonth));
  if (goals.targetPayoff) {
    line("target_payoff", MonthText(*goals.targetPayoff));
  }
  if (goals.targetSaving)
    line("target_saving", FileNumber(*goals.targetSaving));
  const MortgageInsurance& insurance = terms.insurance;
  if (insurance.homePrice)
    line("home_price", FileNumber(*insurance.homePrice));
  if (insurance.appraisedValue)
    line("appraised_value", FileNumber(*insurance.appraisedValue));
  if (insurance.refinanced)
    line("refinanced", "true");
  if (insurance.monthlyPremium)
    line("pmi_monthly", FileNumber(*insurance.monthlyPremium));
  if (!insurance.request)
    line("pmi_request", "false");
  if (terms.recast.month) {
    line("recast_month", MonthText(*terms.recast.month));
  }
  if (terms.recast.fee != 0)
    line("recast_fee", FileNumber(terms.recast.fee));
  if (terms.recast.month && terms.recast.taken)
    line("recast_taken", "true");

  for (const LumpSum& sum :
       LumpSums(terms.extraPayments, terms.optionalExtraPayment, terms.termMonths)) {
    out += "\n[[lump_sum]]\n";
    line("month", MonthText(MonthOf(ScheduleMonthDate(next, sum.month))));
    line("amount", std::to_string(sum.amount));
  }
  return out;
}

}  // namespace prepay
