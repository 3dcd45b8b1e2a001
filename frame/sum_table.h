// The distribution table of one calculation: for every raw sum lo .. hi, the exact number of
// outcomes giving that sum (`ways`) and giving that sum or more (`waysAtLeast`).
//
// createSumTable applies the table rules with the rows' own size of 8 bytes, so a table of more
// than 8,192 rows stops the program with "Subscript out of range". Every count starts at zero;
// the counting adds the ways, fillTailSums sets the tail sums, and the report reads both as
// percentages of the total, the tail sum of row lo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "counting/count.h"
#include "frame/table.h"

namespace dados {

struct SumRow {
  Count ways;
  Count waysAtLeast;
};

// Size of one row in the programs' own layout (two 32-bit counts), which sets the table limits.
inline constexpr size_t kSumRowBytes = 8;
inline constexpr int kMaxSumRows = static_cast<int>(kMaxTableBytes / kSumRowBytes);

class SumTable {
 public:
  SumTable() = default;  // no rows

  int lo() const { return rows_.lower(); }
  int hi() const { return rows_.upper(); }
  int rowCount() const { return rows_.size(); }
  SumRow& operator[](int sum) { return rows_[sum]; }
  const SumRow& operator[](int sum) const { return rows_[sum]; }
  // The number of all outcomes. REQUIRES: fillTailSums has run, rowCount() >= 1.
  const Count& total() const { return rows_[lo()].waysAtLeast; }

 private:
  friend SumTable createSumTable(int lo, int hi);
  explicit SumTable(Table<SumRow> rows) : rows_(std::move(rows)) {}

  Table<SumRow> rows_;
};

// A zeroed table for the raw sums lo .. hi (both must be signed 16-bit values).
SumTable createSumTable(int lo, int hi);

// waysAtLeast(hi) = ways(hi); below it, waysAtLeast(s) = ways(s) + waysAtLeast(s + 1).
void fillTailSums(SumTable& table);

// The two percentages of one row: of exactly that sum, and of that sum or more.
struct RowPercentages {
  double exact;
  double atLeast;
};

// REQUIRES: fillTailSums has run; lo() <= sum <= hi().
RowPercentages rowPercentages(const SumTable& table, int sum);

// The enumerations' 32-bit ways per raw sum lo .. hi; every entry starts at 0. They hold every
// count of a roll of at most 2,147,483,647 outcomes, the limit within which the enumerations count.
// A failing allocation stops the program with "Out of memory".
class WaysTally {
 public:
  WaysTally(int lo, int hi);

  int lo() const { return lo_; }
  int hi() const { return lo_ + static_cast<int>(ways_.size()) - 1; }
  int32_t& operator[](int sum) { return ways_[static_cast<size_t>(sum - lo_)]; }
  int32_t operator[](int sum) const { return ways_[static_cast<size_t>(sum - lo_)]; }
  // The entries of sums lo .. hi in order.
  int32_t* data() { return ways_.data(); }

 private:
  int lo_;
  std::vector<int32_t> ways_;
};

// Sets the ways of every row of `table` from `tally`. REQUIRES: the same lo and hi.
void setWays(SumTable& table, const WaysTally& tally);

// Sets the ways of rows lo, lo + 1, ... from the coefficients, taking them over.
// REQUIRES: coefficients.size() == table.rowCount().
void setWays(SumTable& table, std::vector<Count>& coefficients);

}  // namespace dados
