// Time of the calculation step of both programs: counting every outcome, the tail sums, both
// percentages of every row and the row's field texts, as the report block needs them; beside it,
// the one-by-one enumerations alone on the rolls where they finish in reasonable time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/field_format.h"
#include "frame/sum_table.h"
#include "tesquin/mixed_dice.h"
#include "tesquin/odometer.h"
#include "volmera/equal_dice.h"
#include "volmera/multiset_enumeration.h"

namespace dados {
namespace {

// Field widths of a report row: the total, then the two percentages.
constexpr int kSumPositions = 4;
constexpr int kPercentPositions = 3;

// The percentages and field texts of every row; returns their total length so nothing is elided.
size_t reportTexts(const SumTable& table) {
  size_t length = 0;
  for (int s = table.lo(); s <= table.hi(); ++s) {
    const RowPercentages row = rowPercentages(table, s);
    length += numberFieldText(kSumPositions, s).size();
    length += doubleFieldText(kPercentPositions, row.exact).size();
    length += doubleFieldText(kPercentPositions, row.atLeast).size();
  }
  return length;
}

void equalDice(benchmark::State& state) {
  const auto n = static_cast<int16_t>(state.range(0));
  const auto t = static_cast<int16_t>(state.range(1));
  for (auto _ : state) {
    EqualDiceCounter counter;  // a first calculation of the run: the factorials are built too
    const SumTable table = counter.countEqualDice(n, t);
    benchmark::DoNotOptimize(reportTexts(table));
  }
  state.SetLabel(std::to_string(n) + "d" + std::to_string(t) +
                 (countsByMultisets(n, t) ? " multisets" : " engine"));
}

void multisetsAlone(benchmark::State& state) {
  const auto n = static_cast<int16_t>(state.range(0));
  const auto t = static_cast<int16_t>(state.range(1));
  Table<int32_t> factorials = createTable<int32_t>(0, n, 4);
  buildFactorials(factorials);
  Table<int16_t> faces = createTable<int16_t>(1, n, 2);
  for (auto _ : state) {
    WaysTally ways(n, n * t);
    enumerateMultisets(faces, factorials, t, ways);
    benchmark::DoNotOptimize(ways.data());
  }
  state.SetLabel(std::to_string(n) + "d" + std::to_string(t) + " enumeration alone");
}

Table<DieSpec> diceFor(const std::vector<int>& values) {
  Table<DieSpec> dice = createTable<DieSpec>(1, static_cast<int>(values.size()), kDieSpecBytes);
  for (int i = 1; i <= dice.upper(); ++i) {
    const int v = values[i - 1];
    dice[i] = DieSpec{static_cast<int16_t>(v > 0 ? 1 : v),
                      static_cast<int16_t>(v > 0 ? v : -1),
                      static_cast<int16_t>(v > 0 ? 1 : v),
                      {}};
  }
  return dice;
}

int16_t sumOf(const Table<DieSpec>& dice, int16_t DieSpec::*face) {
  int16_t sum = 0;
  for (int i = 1; i <= dice.upper(); ++i) sum = static_cast<int16_t>(sum + dice[i].*face);
  return sum;
}

void mixedDice(benchmark::State& state, std::vector<int> values) {
  Table<DieSpec> dice = diceFor(values);
  const int16_t lo = sumOf(dice, &DieSpec::low);
  const int16_t hi = sumOf(dice, &DieSpec::high);
  for (auto _ : state) {
    const SumTable table = countMixedDice(dice, lo, hi);
    benchmark::DoNotOptimize(reportTexts(table));
  }
  state.SetLabel(combinationCount(dice) <= kMaxOdometerVisits ? "odometer" : "engine");
}

void odometerAlone(benchmark::State& state, std::vector<int> values) {
  Table<DieSpec> dice = diceFor(values);
  const int16_t lo = sumOf(dice, &DieSpec::low);
  const int16_t hi = sumOf(dice, &DieSpec::high);
  for (auto _ : state) {
    WaysTally ways(lo, hi);
    enumerateOdometer(dice, ways);
    benchmark::DoNotOptimize(ways.data());
  }
  state.SetLabel("enumeration alone");
}

std::vector<int> repeated(int count, int value) { return std::vector<int>(count, value); }

std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<int> twoTo128() {
  std::vector<int> values;
  for (int v = 2; v <= 128; ++v) values.push_back(v);
  return values;
}

// Sixteen dice of each size from 2 to 32: many groups, each counted die by die.
std::vector<int> sixteenOfEach() {
  std::vector<int> values;
  for (int v = 2; v <= 32; ++v) values.insert(values.end(), 16, v);
  return values;
}

BENCHMARK(equalDice)
    ->Unit(benchmark::kMillisecond)
    ->Args({3, 6})
    ->Args({10, 6})
    ->Args({12, 6})
    ->Args({20, 6})
    ->Args({100, 6})
    ->Args({1000, 6})
    ->Args({3, 1290})
    ->Args({2, 4096})
    ->Args({1, 8192})
    ->Args({8191, 2})
    ->Args({11, 6})  // the most multisets of six-sided dice
    ->Args({12, 2})
    ->Args({16383, 1})  // the largest factorial table
    ->Args({4, 2048});

BENCHMARK(multisetsAlone)
    ->Unit(benchmark::kMillisecond)
    ->Args({3, 6})
    ->Args({10, 6})
    ->Args({11, 6})
    ->Args({12, 6})
    ->Args({3, 1290})
    ->Args({2, 4096})
    ->Args({1, 8192});

BENCHMARK_CAPTURE(mixedDice, 10_10_m6, std::vector<int>{10, 10, -6})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, thirty_d2, repeated(30, 2))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, twelve_d6, repeated(12, 6))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, hundred_d20, repeated(100, 20))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, d3_4095, repeated(4095, 3))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, d2_to_d128, twoTo128())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, d100_d100_m100, std::vector<int>{100, 100, -100})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, d2_24, repeated(24, 2))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, d2x2730_md3x2730, joined(repeated(2730, 2), repeated(2730, -3)))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, sixteen_of_d2_to_d32, sixteenOfEach())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, d2_5957, repeated(5957, 2))->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(odometerAlone, 10_10_m6, std::vector<int>{10, 10, -6})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(odometerAlone, d100_d100_m100, std::vector<int>{100, 100, -100})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(odometerAlone, d2_24, repeated(24, 2))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(odometerAlone, thirty_d2, repeated(30, 2))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(odometerAlone, twelve_d6, repeated(12, 6))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace dados

BENCHMARK_MAIN();
