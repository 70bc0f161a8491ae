#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace prepay {

// Storing a double into a 16-bit field rounds to the nearest integer, halves to
// the even neighbour. Callers check the range first (FitsInt16); out-of-range
// values saturate rather than invoke undefined behaviour.
inline bool FitsInt16(double value) {
  if (!std::isfinite(value))
    return false;
  const double rounded = std::nearbyint(value);
  return rounded >= std::numeric_limits<int16_t>::min() &&
         rounded <= std::numeric_limits<int16_t>::max();
}

inline int16_t StoreInt16(double value) {
  if (std::isnan(value))
    return 0;
  const double rounded = std::nearbyint(value);  // default mode: halves to even
  if (rounded <= std::numeric_limits<int16_t>::min())
    return std::numeric_limits<int16_t>::min();
  if (rounded >= std::numeric_limits<int16_t>::max())
    return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(rounded);
}

// INT: the floor of a double, stored into 16 bits.
inline int16_t IntFloor(double value) {
  return StoreInt16(std::floor(value));
}

// A double that was a single-precision constant: the value the float holds.
constexpr double Single(float value) {
  return static_cast<double>(value);
}

}  // namespace prepay
