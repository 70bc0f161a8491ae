// Feeds the input as the text of a client file to the reader and checks what
// a user relies on: a refusal names a line of the file and a reason; a file
// taken gives a loan with finite figures that, written back and read again,
// is the same loan.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client_files/client_file.h"

namespace {

using prepay::ClientFileProblem;
using prepay::LoadedClient;
using prepay::LoanPlan;

// The abort is what libFuzzer takes as a finding, and it then saves the input. The text is printed
// by length because a string_view need not end in NUL.
[[noreturn]] void Fail(const std::string& what, std::string_view text) {
  std::fprintf(stderr, "prepay fuzz: %s\n--- file ---\n%.*s\n", what.c_str(),
               static_cast<int>(text.size()), text.data());
  std::abort();
}

// A refusal comes back as a value; an exception of any kind is itself a failure. It serves both
// for the input and for the text written back.
prepay::Result<LoadedClient, ClientFileProblem> Read(std::string_view text) {
  try {
    return prepay::ReadClientFile(text, "client.toml");
  } catch (const std::exception& error) {
    Fail(std::string("escaping exception: ") + error.what(), text);
  } catch (...) {
    Fail("escaping exception", text);
  }
}

void CheckProblem(const ClientFileProblem& problem, std::string_view text) {
  const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (problem.line < 1 || problem.line > lines + 1) {
    Fail("refusal on line " + std::to_string(problem.line) + " of " + std::to_string(lines), text);
  }
  if (problem.what.empty())
    Fail("refusal without a reason on line " + std::to_string(problem.line), text);
}

void CheckFinite(double value, const char* what, std::string_view text) {
  if (!std::isfinite(value))
    Fail(std::string(what) + " is not a number", text);
}

// Finite figures are checked before the round trip, where a NaN would compare unequal even to
// itself and look like a difference in writing back.
void CheckFigures(const LoanPlan& model, std::string_view text) {
  const LoanPlan& r = model;
  for (const double value :
       {r.terms.originalBalance, r.terms.interestRate, r.terms.outstandingBalance,
        r.terms.optionalExtraPayment, r.monthlyPayment, r.totalTraditionalInterest,
        r.totalOptionalInterest, r.traditionalBalanceAt60, r.optionalBalanceAt60,
        r.traditionalBalanceAt120, r.optionalBalanceAt120, r.traditionalBalanceAtOptionalPayoff,
        r.totalOptionalExtra, r.averageOptionalPayment}) {
    CheckFinite(value, "a figure of the loan", text);
  }
  // This must come before the loop, which uses the length as its bound for schedule().
  if (r.scheduleLength < 1 || r.scheduleLength > prepay::MaxScheduleMonths)
    Fail("schedule of " + std::to_string(r.scheduleLength) + " months", text);
  for (int month = 1; month <= r.scheduleLength; ++month) {
    const prepay::ScheduleRow& row = model.schedule(month);
    for (const double value : {row.TraditionalBalance, row.OptionalBalance, row.TraditionalInterest,
                               row.OptionalInterest, row.TraditionalPayment, row.OptionalPayment,
                               row.TraditionalPrincipal, row.OptionalPrincipal}) {
      CheckFinite(value, "a schedule figure", text);
    }
  }
}

// Compared exactly, with no tolerance: the same terms read twice must compute to the same doubles.
bool SameRow(const prepay::ScheduleRow& a, const prepay::ScheduleRow& b) {
  return a.TraditionalBalance == b.TraditionalBalance && a.OptionalBalance == b.OptionalBalance &&
         a.TraditionalInterest == b.TraditionalInterest &&
         a.OptionalInterest == b.OptionalInterest && a.TraditionalPayment == b.TraditionalPayment &&
         a.OptionalPayment == b.OptionalPayment &&
         a.TraditionalPrincipal == b.TraditionalPrincipal &&
         a.OptionalPrincipal == b.OptionalPrincipal;
}

// The file written from a loan read gives that loan again.
void CheckRoundTrip(const LoadedClient& loaded, std::string_view text) {
  const LoanPlan& first = *loaded.plan;
  const std::string written = prepay::ClientFileText(first.terms);
  auto again = Read(written);
  // Null when the text was read, otherwise a pointer into again, which has to stay in scope while
  // the message is built.
  if (const auto* problem = (again ? nullptr : &again.error())) {
    Fail("the file written is refused on line " + std::to_string(problem->line) + ": " +
             problem->what + "\n--- written ---\n" + written,
         text);
  }
  const LoadedClient& reread = again.value();
  const prepay::LoanTerms& a = first.terms;
  const prepay::LoanTerms& b = reread.plan->terms;
  // Compared before the months, so that a changed entry is reported as such and not as the first
  // schedule row it upsets.
  const bool sameValues =
      a.originalBalance == b.originalBalance && a.termMonths == b.termMonths &&
      a.interestRate == b.interestRate && a.paymentsMade == b.paymentsMade &&
      a.outstandingBalance == b.outstandingBalance && a.entryYear == b.entryYear &&
      a.entryMonth == b.entryMonth && a.entryDay == b.entryDay && a.clientName == b.clientName &&
      a.streetAddress == b.streetAddress && a.optionalExtraPayment == b.optionalExtraPayment &&
      a.outstandingBalanceEntered == b.outstandingBalanceEntered &&
      a.investmentRate == b.investmentRate;
  if (!sameValues)
    Fail("entered values differ after writing back\n--- written ---\n" + written, text);
  // Runs to the longest schedule allowed, not to this loan's length, so extra payments entered
  // after the payoff and the rows beyond it must survive as well.
  for (int month = 1; month <= prepay::MaxScheduleMonths; ++month) {
    if (a.extraPayments(month) != b.extraPayments(month) ||
        !SameRow(first.schedule(month), reread.plan->schedule(month))) {
      Fail("month " + std::to_string(month) + " differs after writing back\n--- written ---\n" +
               written,
           text);
    }
  }
}

}  // namespace

// Returning -1 keeps an input out of the corpus, while 0 lets it in. Refused files return 0 too,
// so the fuzzer can build on inputs that reach new refusals.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Client files are a few hundred bytes; longer ones only repeat lump sums.
  if (size > 8192)
    return -1;
  // A view of libFuzzer's own buffer, valid only during this call and not ended by NUL.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto read = Read(text);
  if (const auto* problem = (read ? nullptr : &read.error())) {
    CheckProblem(*problem, text);
    return 0;
  }
  const LoadedClient& loaded = read.value();
  CheckFigures(*loaded.plan, text);
  CheckRoundTrip(loaded, text);
  return 0;
}
