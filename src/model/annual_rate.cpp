/*
 * Turns a rate into its two-decimal text and back into a double.
 */
#include "model/annual_rate.h"

#include <cstdlib>

#include "model/picture_formatter.h"

namespace prepay {

double RateAsShown(double annualPercent) {
  return std::strtod(Picture("#####.##", annualPercent).c_str(), nullptr);
}

}  // namespace prepay
