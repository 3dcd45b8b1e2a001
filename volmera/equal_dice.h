// The counting of the equal-dice program: N dice of T faces each.
//
// An EqualDiceCounter lives for the whole run and owns the factorial table, which is built for
// 0 .. N the first time and rebuilt only when N exceeds every earlier N. countEqualDice creates
// the calculation's tables in the programs' order, faces (1 .. N), faceCounts (1 .. T), the
// factorials when N grows, then sumTable (N .. N·T), so a table past its limits stops the program
// at the same step ("Subscript out of range"; N above 16,383 at the factorials). It counts every
// outcome exactly: by multisets inside their exact limits when there are at most 2^24 of them,
// otherwise with the polynomial engine; the result has its tail sums filled.
#pragma once

#include <cstdint>

#include "frame/sum_table.h"
#include "frame/table.h"

namespace dados {

// Most multisets that the counting visits one by one.
inline constexpr uint64_t kMaxMultisetVisits = uint64_t{1} << 24;

// True when N dice of T faces are counted by multisets (else by the engine).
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
