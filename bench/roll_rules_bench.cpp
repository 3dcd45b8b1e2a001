// Time of the rolls beyond sums against their budgets: the counting of a kept group, a success
// pool and their like, and a whole run of the program with its output into a pipe, above the run
// of a single d6. A row over its budget ends in an error naming the budget, so the run says at
// once whether the counting is fast enough.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "grafico/distribution.h"
#include "grafico/keep_drop.h"
#include "grafico/roll_notation.h"

extern char** environ;

namespace dados::grafico {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Each roll with the time its counting may take: a hundredth of the best time measured for the
// same roll with a Python dice library.
struct Budgeted {
  std::string roll;
  double milliseconds;
};
const std::vector<Budgeted> kBudgeted = {
    {"100d6k50", 2}, {"1000d20kh1", 7}, {"300d10>=7", 2}, {"100d20k50", 33}, {"400d6k200", 100}};
// What a whole run may take beyond its counting budget, over a run of "d6".
constexpr double kRunAllowance = 20;

void report(benchmark::State& state, const Budgeted& budgeted, double milliseconds, double budget) {
  state.SetLabel(budgeted.roll);
  state.counters["budget_ms"] = budget;
  state.counters["measured_ms"] = milliseconds;
  if (milliseconds > budget) {
    const std::string error = budgeted.roll + ": " + std::to_string(milliseconds) +
                              " ms, over the budget of " + std::to_string(budget) + " ms";
    state.SkipWithError(error.c_str());
  }
}

void countingWithinBudget(benchmark::State& state) {
  const Budgeted& budgeted = kBudgeted[static_cast<size_t>(state.range(0))];
  const Roll roll = *parseRoll(budgeted.roll).roll;
  Milliseconds spent{0};
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(distributionOf(roll).outcomes);
    spent += Clock::now() - start;
  }
  report(state, budgeted, spent.count() / static_cast<double>(state.iterations()),
         budgeted.milliseconds);
}

// One run of the program on `roll`, its output read to the end from a pipe, as `| cat` would.
Milliseconds wholeRun(const std::string& roll) {
  std::array<int, 2> pipeEnds{};
  if (pipe(pipeEnds.data()) != 0) return Milliseconds{-1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::string program = GRAFICO_BINARY;
  std::string argument = roll;
  std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
  const auto start = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::array<char, 1 << 16> buffer{};
  while (spawned == 0 && read(pipeEnds[0], buffer.data(), buffer.size()) > 0) {
  }
  close(pipeEnds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || status != 0) return Milliseconds{-1};
  return Clock::now() - start;
}

void runWithinBudget(benchmark::State& state) {
  const Budgeted& budgeted = kBudgeted[static_cast<size_t>(state.range(0))];
  Milliseconds spent{0};
  Milliseconds baseline{0};
  for (auto _ : state) {
    const Milliseconds run = wholeRun(budgeted.roll);
    state.PauseTiming();
    const Milliseconds d6 = wholeRun("d6");
    state.ResumeTiming();
    if (run.count() < 0 || d6.count() < 0) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    spent += run;
    baseline += d6;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["d6_ms"] = baseline.count() / iterations;
  report(state, budgeted, (spent - baseline).count() / iterations,
         budgeted.milliseconds + kRunAllowance);
}

// The slowest admissible kept groups found and the budgeted ones, each counted by both methods,
// the label marking the one that the cost model takes: it should be the faster.
struct KeptGroup {
  int64_t dice;
  int64_t faces;
  int64_t kept;
};
const std::vector<KeptGroup> kSlowGroups = {{1000, 1000, 8}, {1000, 4096, 2}, {1000, 100, 82},
                                            {1000, 30, 250}, {1000, 16, 500}, {1000, 12, 700},
                                            {1000, 9, 999},  {1000, 5, 999},  {1000, 2, 999},
                                            {400, 6, 200},   {100, 20, 50},   {100, 6, 50}};

void keptGroupByMethod(benchmark::State& state) {
  const KeptGroup& group = kSlowGroups[static_cast<size_t>(state.range(0))];
  const auto method = static_cast<KeepMethod>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(keepHighestCounts(group.dice, group.faces, group.kept, method));
  }
  const bool chosen = keepMethodFor(group.faces) == method;
  state.SetLabel(std::to_string(group.dice) + "d" + std::to_string(group.faces) + "k" +
                 std::to_string(group.kept) +
                 (method == KeepMethod::kOneSeries ? " one series" : " value by value") +
                 (chosen ? " (chosen)" : ""));
}

const auto kRows = static_cast<int64_t>(kBudgeted.size());

BENCHMARK(countingWithinBudget)->DenseRange(0, kRows - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(keptGroupByMethod)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int64_t>(kSlowGroups.size()) - 1, 1),
                   {static_cast<int64_t>(KeepMethod::kByLowestKeptValue),
                    static_cast<int64_t>(KeepMethod::kOneSeries)}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(runWithinBudget)
    ->DenseRange(0, kRows - 1)
    ->Iterations(200)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dados::grafico
