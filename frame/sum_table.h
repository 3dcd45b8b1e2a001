// The distribution table of one calculation: for every raw sum lo .. hi, the exact number of
// outcomes giving that sum (`ways`) and giving that sum or more (`waysAtLeast`).
//
// createSumTable applies the table rules with the rows' own size of 8 bytes, so a table of more
// than 8,192 rows stops the program with "Subscript out of range". Every count starts at zero;
// the counting sets the ways, fillTailSums sets the tail sums, and the report reads both as
// percentages of the total, the tail sum of row lo. No row has storage of its own: the ways stay
// where the counting left them, and the tail sums lie side by side in one array of limbs.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "counting/count.h"
#include "frame/table.h"
#include "frame/ways_tally.h"

namespace dados {

// Size of one row in the programs' own layout (two 32-bit counts), which sets the table limits.
inline constexpr size_t kSumRowBytes = 8;
inline constexpr int kMaxSumRows = static_cast<int>(kMaxTableBytes / kSumRowBytes);

// The two percentages of one row: of exactly that sum, and of that sum or more.
struct RowPercentages {
  double exact;
  double atLeast;
};

class SumTable {
 public:
  SumTable() = default;  // no rows

  int lo() const { return lo_; }
  int hi() const { return lo_ + rows_ - 1; }
  int rowCount() const { return rows_; }
  // The counts of row `sum`. REQUIRES: lo() <= sum <= hi().
  Count ways(int sum) const {
    const __mpz_struct z = waysNumber(row(sum));
    return Count(&z);
  }
  Count waysAtLeast(int sum) const {
    const __mpz_struct z = tailNumber(row(sum));
    return Count(&z);
  }
  // The number of all outcomes. REQUIRES: fillTailSums has run, rowCount() >= 1.
  Count total() const { return waysAtLeast(lo()); }

 private:
  friend SumTable createSumTable(int lo, int hi);
  friend void fillTailSums(SumTable& table);
  friend RowPercentages rowPercentages(const SumTable& table, int sum);
  friend void setWays(SumTable& table, const WaysTally& tally);
  friend void setWays(SumTable& table, std::vector<Count>&& coefficients);

  size_t row(int sum) const { return static_cast<size_t>(sum - lo_); }
  // Read-only GMP numbers over the table's own limbs, valid while the table is unchanged.
  __mpz_struct waysNumber(size_t r) const;
  __mpz_struct tailNumber(size_t r) const;

  int lo_ = 0;
  int rows_ = 0;
  // The ways: the engine's coefficients as they came, or else one limb per row.
  std::vector<Count> wayCounts_;
  std::vector<mp_limb_t> wayLimbs_;
  // The tail sums side by side from the top row down, leading zero limbs left out; the tail sum
  // of row r ends at tailEnds_[r] and starts where the one of row r + 1 ends.
  std::vector<mp_limb_t> tailLimbs_;
  std::vector<uint32_t> tailEnds_;
};

// A zeroed table for the raw sums lo .. hi (both must be signed 16-bit values).
SumTable createSumTable(int lo, int hi);

// waysAtLeast(hi) = ways(hi); below it, waysAtLeast(s) = ways(s) + waysAtLeast(s + 1).
void fillTailSums(SumTable& table);

// REQUIRES: fillTailSums has run; lo() <= sum <= hi().
RowPercentages rowPercentages(const SumTable& table, int sum);

// Sets the ways of every row of `table` from `tally`. REQUIRES: the same lo and hi, every entry
// non-negative.
void setWays(SumTable& table, const WaysTally& tally);

// Sets the ways of rows lo, lo + 1, ... from the coefficients, which are used up.
// REQUIRES: coefficients.size() == table.rowCount(), every coefficient non-negative.
void setWays(SumTable& table, std::vector<Count>&& coefficients);

}  // namespace dados
