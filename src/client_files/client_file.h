#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "machine/base/result.h"
#include "model/loan_plan.h"
#include "model/loan_terms.h"

namespace prepay {

// A client's loan as a client file holds it, loaded as if typed: the entered
// terms (with the investment rate when the file has one) and the plan built
// from them; the plan holds the terms it was built from.
struct LoadedClient {
  std::unique_ptr<LoanPlan> plan;
};

// Why a client file cannot be used, and on which line.
struct ClientFileProblem {
  int line = 1;
  std::string what;
};

// Reads the TOML text of a client file. Every value passes the refusals the
// input screen gives the same value typed; the first refusal is the answer.
Result<LoadedClient, ClientFileProblem> ReadClientFile(std::string_view text,
                                                       std::string_view name);

// A problem as the user is told it: "FILE:LINE: what".
std::string Described(std::string_view name, const ClientFileProblem& problem);

// Reads a client file without taking it, as the export does. The message for
// the user, naming the file and the line, when it cannot be read or used.
Result<LoadedClient> ReadClient(const std::string& path);

// The client file of the terms: the entered values, the month table as entered
// (its lump sums, LumpSums) and the last investment rate.
std::string ClientFileText(const LoanTerms& terms);

}  // namespace prepay
