#pragma once

#include <string>

namespace prepay {

// The free-format text of a balance cut down to whole cents: the largest
// multiple of 0.01 not above it, written as free format writes a number
// (" 99.99 " for 99.999, " 100000 " for 100000).
//
// The cut is taken on the balance's 15 significant digits rather than on its
// binary value, so a balance of 99,444.13 that arithmetic left a hair below it
// (99444.12999999999) still shows 99444.13, and a typed 1.15 shows 1.15.
std::string CentsFreeFormat(double balance);

}  // namespace prepay
