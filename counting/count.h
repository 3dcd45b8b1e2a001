// Count: an exact number of outcomes, of any size.
//
// Counts are big integers (GMP through its C++ interface); values that fit a machine word stay in
// one limb, so small counts cost little more than a machine integer.
#pragma once

#include <gmpxx.h>

namespace dados {

using Count = mpz_class;

}  // namespace dados
