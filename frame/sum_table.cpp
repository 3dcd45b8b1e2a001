#include "frame/sum_table.h"

#include <algorithm>
#include <new>

#include "counting/percentage.h"

namespace dados {
namespace {

// Runs `fill`, turning a failing allocation into the "Out of memory" stop.
template <class Fill>
void allocating(Fill&& fill) {
  try {
    fill();
  } catch (const std::bad_alloc&) {
    throw FatalError(ErrorCode::kOutOfMemory);
  }
}

// What GMP's MPZ_ROINIT_N makes: a number of `size` limbs at `limbs` with no allocation of its own.
__mpz_struct readOnly(const mp_limb_t* limbs, mp_size_t size) {
  __mpz_struct z;
  z._mp_alloc = 0;
  z._mp_size = static_cast<int>(size);
  z._mp_d = const_cast<mp_limb_t*>(limbs);
  return z;
}

}  // namespace

__mpz_struct SumTable::waysNumber(size_t r) const {
  if (!wayCounts_.empty()) return *wayCounts_[r].get_mpz_t();
  return readOnly(&wayLimbs_[r], wayLimbs_[r] == 0 ? 0 : 1);
}

__mpz_struct SumTable::totalNumber() const {
  return readOnly(totalLimbs_.data(), static_cast<mp_size_t>(totalLimbs_.size()));
}

SumTable createSumTable(int lo, int hi) {
  checkTableLimits(lo, hi, kSumRowBytes);
  SumTable table;
  table.lo_ = lo;
  table.rows_ = hi - lo + 1;
  allocating([&table] { table.wayLimbs_.resize(static_cast<size_t>(table.rows_)); });
  return table;
}

void fillTotal(SumTable& table) {
  const size_t rows = static_cast<size_t>(table.rows_);
  size_t widest = 1;
  for (const Count& c : table.wayCounts_) widest = std::max(widest, mpz_size(c.get_mpz_t()));
  // The total is at most rowCount() times the widest count: one more limb holds it.
  std::vector<mp_limb_t> sum(widest + 1);
  mp_size_t used = 0;
  for (size_t r = 0; r < rows; ++r) {
    const __mpz_struct w = table.waysNumber(r);
    mp_limb_t low = 0;
    if (w._mp_size == 1 && used <= 1 && !__builtin_add_overflow(sum[0], w._mp_d[0], &low)) {
      sum[0] = low;  // small counts: one machine addition
      used = 1;
    } else if (w._mp_size > 0) {
      const mp_size_t n = std::max<mp_size_t>(used, w._mp_size);
      if (mpn_add(sum.data(), sum.data(), n, w._mp_d, w._mp_size) != 0) {
        sum[static_cast<size_t>(n)] = 1;
        used = n + 1;
      } else {
        used = n;
      }
    }
  }
  allocating([&] { table.totalLimbs_.assign(sum.begin(), sum.begin() + used); });
}

SumRows::SumRows(const SumTable& table)
    : table_(table),
      sum_(table.lo()),
      atLeast_(table.totalLimbs_),
      atLeastSize_(static_cast<mp_size_t>(table.totalLimbs_.size())) {}

Count SumRows::waysAtLeast() const {
  const __mpz_struct z = readOnly(atLeast_.data(), atLeastSize_);
  return Count(&z);
}

RowPercentages SumRows::percentages() const {
  const __mpz_struct total = table_.totalNumber();
  if (total._mp_size == 0) throw FatalError(ErrorCode::kDivisionByZero);
  const __mpz_struct ways = table_.waysNumber(table_.row(sum_));
  const __mpz_struct atLeast = readOnly(atLeast_.data(), atLeastSize_);
  return RowPercentages{percentage(&ways, &total), percentage(&atLeast, &total)};
}

void SumRows::next() {
  const __mpz_struct w = table_.waysNumber(table_.row(sum_));
  // The ways of this row are part of its ways at least, so they are never longer.
  if (w._mp_size > 0) {
    mpn_sub(atLeast_.data(), atLeast_.data(), atLeastSize_, w._mp_d, w._mp_size);
    while (atLeastSize_ > 0 && atLeast_[static_cast<size_t>(atLeastSize_ - 1)] == 0) {
      --atLeastSize_;
    }
  }
  ++sum_;
}

void setWays(SumTable& table, const WaysTally& tally) {
  table.wayCounts_.clear();
  for (size_t r = 0; r < table.wayLimbs_.size(); ++r) {
    table.wayLimbs_[r] = static_cast<mp_limb_t>(tally[table.lo() + static_cast<int>(r)]);
  }
}

void setWays(SumTable& table, std::vector<Count>&& coefficients) {
  table.wayCounts_ = std::move(coefficients);
  coefficients.clear();
}

}  // namespace dados
