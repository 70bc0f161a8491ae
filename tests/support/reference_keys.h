#pragma once

#include <string>
#include <vector>

namespace prepay::testing {

// The reference loan as typed on the input screen, field by field: 100,000.00
// over 360 months at 10 %, none made, next payment 12/15/1995, 100 extra, no
// lump sums.
inline const std::vector<std::string>& ReferenceAnswers() {
  static const std::vector<std::string> answers = {
      "100000", "360", "10", "0", "", "12", "15", "1995", "Jane Doe", "1 Main St", "100", "n"};
  return answers;
}

// The first `fields` reference answers, each ended by Enter.
inline std::string ReferenceKeys(std::size_t fields) {
  std::string keys;
  for (std::size_t i = 0; i < fields; ++i) keys += ReferenceAnswers()[i] + "\n";
  return keys;
}

// The answers after the first `fields`, each ended by Enter.
inline std::string ReferenceKeysFrom(std::size_t fields) {
  std::string keys;
  for (std::size_t i = fields; i < ReferenceAnswers().size(); ++i) {
    keys += ReferenceAnswers()[i] + "\n";
  }
  return keys;
}

}  // namespace prepay::testing
