// Time of the calculation step of both programs: counting every outcome, the total, both
// percentages of every row and the row's field texts, as the report block needs them; beside it,
// the one-by-one enumerations alone on the rolls where they finish in reasonable time, and a sweep
// over generated large rolls of the mixed-dice program that prints the slowest. Every row reports
// the peak heap use of one calculation (peak_MiB).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/peak_memory.h"
#include "counting/counting_plan.h"
#include "counting/slowest_rolls.h"
#include "frame/heap_tuning.h"
#include "frame/sum_table.h"
#include "print/field_format.h"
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
  for (SumRows rows(table); !rows.atEnd(); rows.next()) {
    const RowPercentages row = rows.percentages();
    length += numberFieldText(kSumPositions, rows.sum()).size();
    length += doubleFieldText(kPercentPositions, row.exact).size();
    length += doubleFieldText(kPercentPositions, row.atLeast).size();
  }
  return length;
}

constexpr double kMiB = 1024.0 * 1024.0;

// Runs `calculate` once more with the peak heap use measured, and reports it on the row.
template <class Calculate>
void reportPeakMemory(benchmark::State& state, Calculate&& calculate) {
  resetPeakMemory();
  calculate();
  state.counters["peak_MiB"] = static_cast<double>(peakMemorySinceReset()) / kMiB;
}

void equalDice(benchmark::State& state) {
  const auto n = static_cast<int16_t>(state.range(0));
  const auto t = static_cast<int16_t>(state.range(1));
  const auto calculate = [n, t] {
    EqualDiceCounter counter;  // a first calculation of the run: the factorials are built too
    const SumTable table = counter.countEqualDice(n, t);
    benchmark::DoNotOptimize(reportTexts(table));
  };
  for (auto _ : state) calculate();
  reportPeakMemory(state, calculate);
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
  const auto calculate = [&dice, lo, hi] {
    const SumTable table = countMixedDice(dice, lo, hi);
    benchmark::DoNotOptimize(reportTexts(table));
  };
  for (auto _ : state) calculate();
  reportPeakMemory(state, calculate);
  state.SetLabel(countsByOdometer(dice) ? "odometer" : "engine");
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

// `coins` d2, then `each` dice of every size from 3 to `largest`.
std::vector<int> coinsAndGroups(int coins, int each, int largest) {
  std::vector<int> values(coins, 2);
  for (int v = 3; v <= largest; ++v) values.insert(values.end(), each, v);
  return values;
}

// The dice of `groups`, each added.
std::vector<int> valuesOf(const std::vector<DiceGroup>& groups) {
  std::vector<int> values;
  for (const DiceGroup& g : groups) values.insert(values.end(), g.dice, g.faces);
  return values;
}

// The generated rolls of the sweep: groups of equal dice of 2 to 200 faces (sizes spread evenly
// on a log scale), each die added or subtracted, within the tables' limits.
constexpr unsigned kSweepSeed = 20261231;
constexpr int kSweepRolls = 400;
constexpr int kSweepShown = 10;
constexpr int kMostSweepGroups = 24;
constexpr int kLeastFaces = 2;
constexpr int kMostFaces = 200;
constexpr int kMostRows = 8192;
constexpr int kMostDice = 5957;
constexpr int kLeastRowBudget = 1000;

std::vector<int> sweepRoll(std::mt19937& random) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int groups = 1 + static_cast<int>(random() % kMostSweepGroups);
  const int budget = kLeastRowBudget + static_cast<int>(random() % (kMostRows - kLeastRowBudget));
  std::vector<int> faces(groups);
  std::vector<double> weights(groups);
  double weightSum = 0;
  for (int g = 0; g < groups; ++g) {
    const double logFaces =
        std::log(kLeastFaces) + unit(random) * (std::log(kMostFaces + 1.0) - std::log(kLeastFaces));
    faces[g] = std::clamp(static_cast<int>(std::exp(logFaces)), kLeastFaces, kMostFaces);
    weights[g] = unit(random) * unit(random);
    weightSum += weights[g];
  }
  std::vector<int> counts(groups);
  int rows = 1;
  int dice = 0;
  for (int g = 0; g < groups; ++g) {
    counts[g] = std::max(1, static_cast<int>(budget * weights[g] / weightSum / (faces[g] - 1)));
    rows += counts[g] * (faces[g] - 1);
    dice += counts[g];
  }
  // Over a limit: take dice off the largest group until the roll fits.
  while (rows > kMostRows || dice > kMostDice) {
    const auto g = std::max_element(counts.begin(), counts.end()) - counts.begin();
    --counts[g];
    rows -= faces[g] - 1;
    --dice;
  }
  std::vector<int> values;
  for (int g = 0; g < groups; ++g) {
    const double subtracted = (random() % 3) / 2.0;  // none, about half or all of the group
    for (int i = 0; i < counts[g]; ++i)
      values.push_back(unit(random) < subtracted ? -faces[g] : faces[g]);
  }
  return values;
}

// "5600 d2, 17 d3, 2 -d3": the roll by die value, largest group first.
std::string rollText(const std::vector<int>& values) {
  std::map<int, int> byValue;
  for (int v : values) ++byValue[v];
  std::vector<std::pair<int, int>> groups(byValue.begin(), byValue.end());
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& x, const auto& y) { return x.second > y.second; });
  std::string text;
  for (const auto& [value, count] : groups) {
    if (!text.empty()) text += ", ";
    text += std::to_string(count) + (value < 0 ? " -d" : " d") + std::to_string(std::abs(value));
  }
  return text;
}

// Every generated roll counted once; the slowest are printed with their time and peak memory.
void sweep(benchmark::State& state) {
  struct Timing {
    double milliseconds;
    double peakMiB;
    std::string roll;
  };
  std::vector<Timing> timings;
  for (auto _ : state) {
    std::mt19937 random(kSweepSeed);
    timings.clear();
    for (int r = 0; r < kSweepRolls; ++r) {
      const std::vector<int> values = sweepRoll(random);
      Table<DieSpec> dice = diceFor(values);
      const int16_t lo = sumOf(dice, &DieSpec::low);
      const int16_t hi = sumOf(dice, &DieSpec::high);
      resetPeakMemory();
      const auto start = std::chrono::steady_clock::now();
      {
        const SumTable table = countMixedDice(dice, lo, hi);
        benchmark::DoNotOptimize(reportTexts(table));
      }
      const std::chrono::duration<double, std::milli> spent =
          std::chrono::steady_clock::now() - start;
      timings.push_back({spent.count(), static_cast<double>(peakMemorySinceReset()) / kMiB,
                         std::to_string(values.size()) + " dice, " + std::to_string(hi - lo + 1) +
                             " totals: " + rollText(values)});
    }
  }
  std::sort(timings.begin(), timings.end(),
            [](const Timing& x, const Timing& y) { return x.milliseconds > y.milliseconds; });
  std::printf("Slowest of %d generated rolls (seed %u):\n", kSweepRolls, kSweepSeed);
  for (int i = 0; i < kSweepShown && i < static_cast<int>(timings.size()); ++i) {
    std::printf("  %8.2f ms %6.2f MiB  %.200s\n", timings[i].milliseconds, timings[i].peakMiB,
                timings[i].roll.c_str());
  }
  double mostMiB = 0;
  for (const Timing& t : timings) mostMiB = std::max(mostMiB, t.peakMiB);
  state.counters["slowest_ms"] = timings.empty() ? 0 : timings.front().milliseconds;
  state.counters["peak_MiB"] = mostMiB;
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
    ->Args({4, 2048})
    ->Args({5, 70})  // the most multisets within the visit limit
    ->Args({5, 71});

BENCHMARK(multisetsAlone)
    ->Unit(benchmark::kMillisecond)
    ->Args({3, 6})
    ->Args({10, 6})
    ->Args({11, 6})
    ->Args({12, 6})
    ->Args({3, 1290})
    ->Args({2, 4096})
    ->Args({1, 8192});

// The groups of equal face counts of a roll, as the engine takes them.
std::vector<DiceGroup> groupsOf(const std::vector<int>& values) {
  std::vector<DiceGroup> groups;
  for (int v : values) groups.push_back(DiceGroup{std::abs(v), 1});
  return normalGroups(groups);
}

constexpr const char* kStrategyNames[] = {"die by die", "running", "tree", "strided"};

// One strategy's plan of a roll (state.range(0) indexes kStrategies), counted alone, beside the
// cost model's estimate (estimate_ms): what the model's constants are measured with.
void strategy(benchmark::State& state, std::vector<int> values) {
  const auto index = static_cast<size_t>(state.range(0));
  const CountingPlan plan = planWith(kStrategies[index], groupsOf(values));
  for (auto _ : state) benchmark::DoNotOptimize(runPlan(plan).data());
  state.counters["estimate_ms"] = plan.cost / 1e6;
  state.SetLabel(kStrategyNames[index]);
}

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
BENCHMARK_CAPTURE(mixedDice, d2x5600_seventeen_of_d3_to_d18, coinsAndGroups(5600, 17, 18))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, d2x2500_seventeen_of_d3_to_d22, coinsAndGroups(2500, 17, 22))
    ->Unit(benchmark::kMillisecond);
// Coins with six each of many sizes: too many sizes for one joint recurrence.
BENCHMARK_CAPTURE(mixedDice, d2x3000_six_of_d3_to_d40, coinsAndGroups(3000, 6, 40))
    ->Unit(benchmark::kMillisecond);
// The most bits a count can have: 5,957 dice and 8,192 totals.
BENCHMARK_CAPTURE(mixedDice, d2x3723_d3x2234, joined(repeated(3723, 2), repeated(2234, 3)))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, slowest_d2x4965_to_d47, valuesOf(slowestWithD47()))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, slowest_d2x5029_six_of_d3_to_d33, valuesOf(slowestOfCoinsAndSixes()))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, slowest_d2x4250_twelves_to_d27, valuesOf(slowestOfCoinsAndTwelves()))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, slowest_d3x1682_twelves_to_d30, valuesOf(slowestOfD3sAndTwelves()))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, slowest_d2x4708_one_of_d4_to_d84, valuesOf(slowestOfCoinsAndSingles()))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, slowest_d2x2354_d3x1177_one_of_d4_to_d84,
                  valuesOf(slowestOfCoinsD3sAndSingles()))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDice, slowest_d2x5123_two_of_d5_to_d56, valuesOf(slowestOfCoinsAndPairs()))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(sweep)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every strategy on rolls where each of them is the cheapest or close to it.
#define STRATEGY_ROW(name, values)                \
  BENCHMARK_CAPTURE(strategy, name, values)       \
      ->DenseRange(0, std::size(kStrategies) - 1) \
      ->Unit(benchmark::kMillisecond)
STRATEGY_ROW(d6_1000, repeated(1000, 6));
STRATEGY_ROW(hundred_d20, repeated(100, 20));
STRATEGY_ROW(d2x2730_d3x2730, joined(repeated(2730, 2), repeated(2730, 3)));
STRATEGY_ROW(d20_d50_d90, (std::vector<int>{20, 50, 90}));
STRATEGY_ROW(d2_to_d128, twoTo128());
STRATEGY_ROW(sixteen_of_d2_to_d32, sixteenOfEach());
STRATEGY_ROW(d2x5600_seventeen_of_d3_to_d18, coinsAndGroups(5600, 17, 18));
STRATEGY_ROW(d2x3000_six_of_d3_to_d40, coinsAndGroups(3000, 6, 40));
STRATEGY_ROW(slowest_d2x5029_six_of_d3_to_d33, valuesOf(slowestOfCoinsAndSixes()));
STRATEGY_ROW(slowest_d3x1682_twelves_to_d30, valuesOf(slowestOfD3sAndTwelves()));
STRATEGY_ROW(slowest_d2x4708_one_of_d4_to_d84, valuesOf(slowestOfCoinsAndSingles()));
STRATEGY_ROW(slowest_d2x2354_d3x1177_one_of_d4_to_d84, valuesOf(slowestOfCoinsD3sAndSingles()));
STRATEGY_ROW(slowest_d2x5123_two_of_d5_to_d56, valuesOf(slowestOfCoinsAndPairs()));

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

int main(int argc, char** argv) {
  dados::keepFreedMemoryForTheNextCalculation();  // as the programs do
  dados::countGmpAllocations();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
