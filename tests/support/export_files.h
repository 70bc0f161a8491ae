#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client_edition/client_edition.h"
#include "export_command/export_command.h"
#include "support/loan.h"
#include "support/temp_folder.h"

namespace prepay::testing {

// What a shell command writes on its standard output.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return out;
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// What `prepay export ARGS...` wrote and ended with, run in this process as
// prepay-export runs it.
struct ExportRan {
  int status = 0;
  std::string out;
  std::string err;
};

inline ExportRan Export(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunExport(args, out, err, PlanDocumentPdf);
  return {status, out.str(), err.str()};
}

// A fresh folder of the test's own.
inline std::filesystem::path ExportFolder() {
  return TestFolder("export");
}

// A client file of the loan as the input screen would take it.
inline std::string ClientFile(const TypedLoan& loan, const std::string& extraLines = "") {
  std::ostringstream file;
  file << "client = \"" << loan.client << "\"\naddress = \"" << loan.address << "\"\n"
       << "original_balance = " << loan.balance << "\nterm_months = " << loan.term
       << "\ninterest_rate = " << loan.rate << "\npayments_made = " << loan.paymentsMade
       << "\nnext_payment = \"" << loan.year << "-" << (loan.month < 10 ? "0" : "") << loan.month
       << "-" << (loan.day < 10 ? "0" : "") << loan.day << "\"\nextra_monthly = " << loan.extra
       << "\n"
       << extraLines;
  return file.str();
}

}  // namespace prepay::testing
