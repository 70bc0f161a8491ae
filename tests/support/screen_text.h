#pragma once

#include <string>
#include <utility>
#include <vector>

#include "machine/screen/screen.h"

namespace prepay::testing {

// A screen row as code page 437 bytes, trailing blanks removed.
inline std::string Row(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) {
    text += static_cast<char>(screen.At(row, column).code);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The whole screen, one line per row, trailing blanks removed.
inline std::string Rows(const Screen& screen, int first = 1, int last = kScreenRows) {
  std::string text;
  for (int row = first; row <= last; ++row) text += Row(screen, row) + "\n";
  return text;
}

// A screen row built from texts at 1-based columns, trailing blanks removed.
inline std::string Line(const std::vector<std::pair<int, std::string>>& pieces) {
  std::string row(kScreenColumns, ' ');
  for (const auto& [column, text] : pieces) {
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  }
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

}  // namespace prepay::testing
