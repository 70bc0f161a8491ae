#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace prepay::testing {

// The printout split into its lines (CR LF removed); a form feed stays a line.
inline std::vector<std::string> PrintedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start < bytes.size())
    lines.push_back(bytes.substr(start));
  return lines;
}

inline std::string GoldenPath(const std::string& name) {
  return std::string(PREPAY_TEST_DATA) + "/reports/" + name;
}

// The stored bytes of a golden printout.
inline std::string GoldenBytes(const std::string& name) {
  std::ifstream file(GoldenPath(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Compares a printout with its golden file, naming the first line that differs.
// PREPAY_UPDATE_GOLDEN=1 writes the file instead (review it before committing).
inline void ExpectMatchesGolden(const std::string& bytes, const std::string& name) {
  if (const char* update = std::getenv("PREPAY_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(GoldenPath(name), std::ios::binary) << bytes;
    return;
  }
  const std::string golden = GoldenBytes(name);
  ASSERT_FALSE(golden.empty()) << "missing golden file " << GoldenPath(name);
  const std::vector<std::string> want = PrintedLines(golden);
  const std::vector<std::string> got = PrintedLines(bytes);
  for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
    ASSERT_EQ(got[i], want[i]) << name << " line " << i + 1;
  }
  EXPECT_EQ(bytes, golden) << name;
}

}  // namespace prepay::testing
