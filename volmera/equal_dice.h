// The counting of the equal-dice program: N dice of T faces each.
//
// An EqualDiceCounter lives for the whole run and owns the factorial table, which is built for
// 0 .. N the first time and rebuilt only when N exceeds every earlier N. countEqualDice creates
// the calculation's tables in the programs' order, faces (1 .. N), the factorials when N grows,
// then sumTable (N .. N·T), so a table past its limits stops the program at the same step
// ("Subscript out of range"; N above 16,383 at the factorials). It counts every outcome exactly: by
// multisets inside their exact limits when their estimated cost is below the polynomial engine's
// plan, otherwise with the engine; the result has its total filled.
#pragma once

#include <cstdint>

#include "frame/sum_table.h"
#include "frame/table.h"

namespace dados {

// True when the multisets count N dice of T faces exactly: N <= 12, T^N <= 2^31 - 1, N·T <= 32767.
bool multisetsAreExact(int diceCount, int faceCount);

// Estimated nanoseconds of the multiset enumeration of N dice of T faces, comparable with the
// engine's plan (counting_plan.h).
double multisetCost(int diceCount, int faceCount);

// True when N dice of T faces are counted by multisets (else by the engine): exact and cheaper.
bool countsByMultisets(int diceCount, int faceCount);

class EqualDiceCounter {
 public:
  // REQUIRES: diceCount >= 1, faceCount >= 1.
  SumTable countEqualDice(int16_t diceCount, int16_t faceCount);

  int16_t largestDiceCount() const { return largestDiceCount_; }
  const Table<int32_t>& factorials() const { return factorials_; }

 private:
  int16_t largestDiceCount_ = 0;
  Table<int32_t> factorials_;
};

}  // namespace dados
