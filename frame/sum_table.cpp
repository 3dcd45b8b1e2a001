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

}  // namespace

SumTable createSumTable(int lo, int hi) {
  checkTableLimits(lo, hi, kSumRowBytes);
  SumTable table;
  table.lo_ = lo;
  allocating([&table, lo, hi] {
    table.ways_.resize(static_cast<size_t>(hi - lo + 1));
    table.tails_.resize(static_cast<size_t>(hi - lo + 1));
  });
  return table;
}

void fillTailSums(SumTable& table) {
  mp_size_t widest = 0;
  for (const SumTable::Span& w : table.ways_) widest = std::max(widest, w.size);
  // Every tail sum is at most rowCount() times the widest count: one more limb holds it.
  std::vector<mp_limb_t> sum(static_cast<size_t>(widest) + 1);
  mp_size_t used = 0;
  allocating([&] {
    table.tailLimbs_.clear();
    table.tailLimbs_.reserve(table.ways_.size() * sum.size());
    for (size_t r = table.ways_.size(); r-- > 0;) {
      const SumTable::Span& w = table.ways_[r];
      mp_limb_t low = 0;
      if (w.size == 1 && used <= 1 && !__builtin_add_overflow(sum[0], w.limbs[0], &low)) {
        sum[0] = low;  // small counts: one machine addition
        used = 1;
      } else if (w.size > 0) {
        const mp_size_t n = std::max(used, w.size);
        if (mpn_add(sum.data(), sum.data(), n, w.limbs, w.size) != 0) {
          sum[static_cast<size_t>(n)] = 1;
          used = n + 1;
        } else {
          used = n;
        }
      }
      if (used == 1) {
        table.tailLimbs_.push_back(sum[0]);  // the common case of small counts, without a call
      } else {
        table.tailLimbs_.insert(table.tailLimbs_.end(), sum.begin(), sum.begin() + used);
      }
      table.tails_[r].size = used;
    }
  });
  // The tail sums lie from the top row down, each after the one above it.
  const mp_limb_t* limbs = table.tailLimbs_.data();
  for (size_t r = table.tails_.size(); r-- > 0;) {
    table.tails_[r].limbs = limbs;
    limbs += table.tails_[r].size;
  }
}

RowPercentages rowPercentages(const SumTable& table, int sum) {
  const __mpz_struct total = table.tails_[0].number();
  // Only counts that wrapped could give no outcomes at all.
  if (mpz_sgn(&total) == 0) throw FatalError(ErrorCode::kDivisionByZero);
  const __mpz_struct ways = table.ways_[table.row(sum)].number();
  const __mpz_struct atLeast = table.tails_[table.row(sum)].number();
  return RowPercentages{percentage(&ways, &total), percentage(&atLeast, &total)};
}

void setWays(SumTable& table, const WaysTally& tally) {
  allocating([&table] { table.wayLimbs_.resize(table.ways_.size()); });
  table.wayCounts_.clear();
  for (size_t r = 0; r < table.ways_.size(); ++r) {
    const int32_t ways = tally[table.lo() + static_cast<int>(r)];
    table.wayLimbs_[r] = static_cast<mp_limb_t>(ways);
    table.ways_[r] = SumTable::Span{&table.wayLimbs_[r], ways == 0 ? 0 : 1};
  }
}

void setWays(SumTable& table, std::vector<Count>&& coefficients) {
  table.wayCounts_ = std::move(coefficients);
  coefficients.clear();
  table.wayLimbs_.clear();
  for (size_t r = 0; r < table.ways_.size(); ++r) {
    const mpz_srcptr c = table.wayCounts_[r].get_mpz_t();
    table.ways_[r] = SumTable::Span{mpz_limbs_read(c), static_cast<mp_size_t>(mpz_size(c))};
  }
}

}  // namespace dados
