/*
 * Gives a test its own folder and writes or reads back whole files as raw bytes.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folder.h"
namespace prepay::testing {

// A fresh folder for one test's client files.
inline std::filesystem::path ClientFolder() {
  return TestFolder("client-files");
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream closes as this statement ends, so FileBytes can read the file straight
  // afterwards.
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace prepay::testing
