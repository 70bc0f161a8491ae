#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace prepay::testing {

// A fresh folder of the running test's own under `area`. The process number
// keeps two suites run at once (plain and sanitized builds) out of each other's files.
inline std::filesystem::path TestFolder(const std::string& area) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "-" + test->name();
  for (char& c : name) {
    if (c == '/')
      c = '-';
  }
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                       ("prepay-" + std::to_string(::getpid())) / area / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace prepay::testing
