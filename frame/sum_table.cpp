#include "frame/sum_table.h"

#include <new>

#include "counting/percentage.h"

namespace dados {

SumTable createSumTable(int lo, int hi) {
  return SumTable(createTable<SumRow>(lo, hi, kSumRowBytes));
}

void fillTailSums(SumTable& table) {
  if (table.rowCount() == 0) return;
  table[table.hi()].waysAtLeast = table[table.hi()].ways;
  for (int sum = table.hi() - 1; sum >= table.lo(); --sum) {
    mpz_add(table[sum].waysAtLeast.get_mpz_t(), table[sum].ways.get_mpz_t(),
            table[sum + 1].waysAtLeast.get_mpz_t());
  }
}

RowPercentages rowPercentages(const SumTable& table, int sum) {
  const Count& total = table.total();
  // Only counts that wrapped could give no outcomes at all.
  if (sgn(total) == 0) throw FatalError(ErrorCode::kDivisionByZero);
  return RowPercentages{percentage(table[sum].ways, total),
                        percentage(table[sum].waysAtLeast, total)};
}

WaysTally::WaysTally(int lo, int hi) : lo_(lo) {
  try {
    ways_.assign(static_cast<size_t>(hi - lo + 1), 0);
  } catch (const std::bad_alloc&) {
    throw FatalError(ErrorCode::kOutOfMemory);
  }
}

void setWays(SumTable& table, const WaysTally& tally) {
  for (int sum = table.lo(); sum <= table.hi(); ++sum) {
    mpz_set_si(table[sum].ways.get_mpz_t(), static_cast<long>(tally[sum]));
  }
}

void setWays(SumTable& table, std::vector<Count>& coefficients) {
  for (int row = 0; row < table.rowCount(); ++row) {
    mpz_swap(table[table.lo() + row].ways.get_mpz_t(), coefficients[row].get_mpz_t());
  }
}

}  // namespace dados
