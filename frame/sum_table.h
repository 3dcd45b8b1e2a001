// The distribution table of one calculation: for every raw sum lo .. hi, the exact number of
// outcomes giving that sum (`ways`), and the number of all outcomes (`total`).
//
// createSumTable applies the table rules with the rows' own size of 8 bytes, so a table of more
// than 8,192 rows stops the program with "Subscript out of range". Every count starts at zero;
// the counting sets the ways, fillTotal adds them up, and the report walks the rows from lo up
// with SumRows, which gives each row's ways and the ways of that sum or more as percentages of
// the total. No row has storage of its own: the ways stay where the counting left them, and the
// number of outcomes of a sum or more is kept for the current row alone, as the walk goes.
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
  // The count of row `sum`. REQUIRES: lo() <= sum <= hi().
  Count ways(int sum) const {
    const __mpz_struct z = waysNumber(row(sum));
    return Count(&z);
  }
  // The number of all outcomes. REQUIRES: fillTotal has run.
  Count total() const {
    const __mpz_struct z = totalNumber();
    return Count(&z);
  }

 private:
  friend class SumRows;
  friend SumTable createSumTable(int lo, int hi);
  friend void fillTotal(SumTable& table);
  friend void setWays(SumTable& table, const WaysTally& tally);
  friend void setWays(SumTable& table, std::vector<Count>&& coefficients);

  size_t row(int sum) const { return static_cast<size_t>(sum - lo_); }
  // Read-only GMP numbers over the table's own limbs, valid while the table is unchanged.
  __mpz_struct waysNumber(size_t r) const;
  __mpz_struct totalNumber() const;

  int lo_ = 0;
  int rows_ = 0;
  // The ways: the engine's coefficients as they came, or else one limb per row.
  std::vector<Count> wayCounts_;
  std::vector<mp_limb_t> wayLimbs_;
  std::vector<mp_limb_t> totalLimbs_;  // leading zero limbs left out
};

// The rows from lo up, each with its ways and the ways of its sum or more. The walk starts with
// the total as the ways of lo or more and takes each row's ways off as it passes the row.
class SumRows {
 public:
  // REQUIRES: fillTotal has run; `table` outlives the walk and stays unchanged.
  explicit SumRows(const SumTable& table);

  // True once the walk has passed hi().
  bool atEnd() const { return sum_ > table_.hi(); }
  // The current row. REQUIRES: !atEnd() for the counts and percentages.
  int sum() const { return sum_; }
  Count ways() const { return table_.ways(sum_); }
  Count waysAtLeast() const;
  // The two percentages of the current row; a table without any outcome stops the program with
  // "Division by zero" (only counts that wrapped could give none).
  RowPercentages percentages() const;
  void next();

 private:
  const SumTable& table_;
  int sum_;
  std::vector<mp_limb_t> atLeast_;  // the current row's ways of its sum or more
  mp_size_t atLeastSize_;           // limbs of it, leading zeros left out
};

// A zeroed table for the raw sums lo .. hi (both must be signed 16-bit values).
SumTable createSumTable(int lo, int hi);

// Sets the total: the sum of the ways of every row.
void fillTotal(SumTable& table);

// Sets the ways of every row of `table` from `tally`. REQUIRES: the same lo and hi, every entry
// non-negative.
void setWays(SumTable& table, const WaysTally& tally);

// Sets the ways of rows lo, lo + 1, ... from the coefficients, which are used up.
// REQUIRES: coefficients.size() == table.rowCount(), every coefficient non-negative.
void setWays(SumTable& table, std::vector<Count>&& coefficients);

}  // namespace dados
