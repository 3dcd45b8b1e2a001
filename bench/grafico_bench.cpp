// Time of dados-grafico: the counting of a roll, then each way of showing it (summary, terminal
// chart, plain table, SVG) on the longest admissible rolls, and the choice of the bars alone;
// whole runs over a results file of 1,000 blocks in memory, as a table for a pipe and as charts
// for a terminal; and the reading of results files of 1 and 16 MiB, with its peak heap.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/peak_memory.h"
#include "grafico/chart_bars.h"
#include "grafico/distribution.h"
#include "grafico/fake_system.h"
#include "grafico/grafico_run.h"
#include "grafico/plain_table.h"
#include "grafico/results_file.h"
#include "grafico/roll_notation.h"
#include "grafico/svg_chart.h"
#include "grafico/terminal_chart.h"

namespace dados::grafico {
namespace {

std::string listOfD2ToD128() {
  std::string list = "d2";
  for (int faces = 3; faces <= 128; ++faces) list += "+d" + std::to_string(faces);
  return list;
}

// The longest rolls: 8,192 totals of one die, of 8,191 coins (the largest counts), the most dice
// of a list, 127 different dice, and 1000d6.
const std::vector<std::string> kRolls = {"d8192",          "8191d2", "5000d2-957d2",
                                         listOfD2ToD128(), "1000d6", "2d10-d6-11"};

Roll rollAt(const benchmark::State& state) {
  return *parseRoll(kRolls[static_cast<size_t>(state.range(0))]).roll;
}

void label(benchmark::State& state) {
  const std::string& roll = kRolls[static_cast<size_t>(state.range(0))];
  state.SetLabel(roll.size() > 20 ? "d2+d3+...+d128" : roll);
}

void counting(benchmark::State& state) {
  const Roll roll = rollAt(state);
  for (auto _ : state) benchmark::DoNotOptimize(distributionOf(roll).outcomes);
  label(state);
}

// Everything a shown roll costs after the counting, for one of the outputs.
enum class Output { kTerminal, kTable, kSvg };
void charting(benchmark::State& state, Output output) {
  const Roll roll = rollAt(state);
  const Distribution distribution = distributionOf(roll);
  const std::string title = rollText(roll);
  for (auto _ : state) {
    const RollSummary summary = summarize(roll, distribution);
    size_t size = 0;
    switch (output) {
      case Output::kTerminal:
        size =
            terminalChart(title, distribution, summary, {80, 25, Charset::kUtf8, ChanceView::kEach})
                .size();
        break;
      case Output::kTable:
        size = plainTable(title, distribution).size();
        break;
      case Output::kSvg:
        size = svgChart(title, distribution, summary, ChanceView::kEach).size();
        break;
    }
    benchmark::DoNotOptimize(size);
  }
  label(state);
}

// The choice of the bars alone, in every view, for a window with room for `state.range(1)` bars:
// the fewest (a window of a few lines) and those of 80x25.
void grouping(benchmark::State& state) {
  const Distribution distribution = distributionOf(rollAt(state));
  const int room = static_cast<int>(state.range(1));
  for (auto _ : state) {
    size_t bars = 0;
    for (const ChanceView view : {ChanceView::kEach, ChanceView::kAtLeast, ChanceView::kAtMost}) {
      bars += chartBars(distribution, room, view).size();
    }
    benchmark::DoNotOptimize(bars);
  }
  label(state);
}

// A block as the programs write it; the percentage columns are not read back, so they are 0.
std::string reportBlock(const Roll& roll) {
  const std::string rule = "------------------------\r\n";
  const bool equalDice = roll.terms.size() == 1 && !roll.terms[0].subtracted;
  char line[64];
  std::string block = rule;
  if (equalDice) {
    std::snprintf(line, sizeof line, "Dados:         %ld d %ld \r\n",
                  static_cast<long>(roll.terms[0].count), static_cast<long>(roll.terms[0].faces));
    block += line + rule;
    if (roll.constant != 0) {
      std::snprintf(line, sizeof line, "\r\nConstante:    %ld \r\n",
                    static_cast<long>(roll.constant));
      block += line;
    }
  } else {
    std::snprintf(line, sizeof line, "Dados:         %ld \r\n", static_cast<long>(diceCount(roll)));
    block += line + rule + "\r\n";
    for (const DiceTerm& term : roll.terms) {
      for (int64_t i = 0; i < term.count; ++i) {
        const long faces = static_cast<long>(term.faces);
        std::string label = (term.subtracted ? "-d" : " d") + std::to_string(faces);
        label.resize(5, ' ');
        std::snprintf(line, sizeof line, "%s         %4ld a %3ld\r\n", label.c_str(),
                      term.subtracted ? -faces : 1L, term.subtracted ? -1L : faces);
        block += line;
      }
    }
    if (roll.constant != 0) {
      std::snprintf(line, sizeof line, "\r\nConstante a sumar:          %ld \r\n",
                    static_cast<long>(roll.constant));
      block += line;
    }
  }
  block += "\r\nSuma | % = | %>=\r\n-----+-----+-----\r\n";
  for (int64_t total = lowestTotal(roll); total <= highestTotal(roll); ++total) {
    std::snprintf(line, sizeof line, "%4ld |   0 |   0\r\n", static_cast<long>(total));
    block += line;
  }
  return block + "\r\n\r\n";
}

// 1,000 blocks of everyday rolls of both programs, a few long ones among them.
std::string thousandBlocks() {
  const std::vector<std::string> mix = {"3d6-11", "2d10-d6-11", "d20+d4+2", "4d6",  "2d6+3",
                                        "d100",   "10d6",       "3d8-d4",   "2d20", "100d6"};
  std::string file;
  for (int i = 0; i < 1000; ++i) file += reportBlock(*parseRoll(mix[i % mix.size()]).roll);
  return file;
}

void thousandBlockFile(benchmark::State& state, bool terminal) {
  FakeSystem system;
  system.files["dados.txt"] = thousandBlocks();
  const TerminalInfo info{terminal, Charset::kUtf8, 80, 25};
  for (auto _ : state) {
    system.out.clear();
    if (runGrafico({}, system, info) != kStatusDone) state.SkipWithError(system.err.c_str());
    benchmark::DoNotOptimize(system.out.size());
  }
  state.SetLabel(terminal ? "1,000 blocks as charts" : "1,000 blocks as tables");
}

// Reading a results file of `state.range(0)` MiB of everyday blocks, in pieces as from a disk,
// with the peak heap of one whole reading; `largeBlock` puts one block of d8192 (8,192 rows) in
// the middle. The peak follows the largest block, not the file.
void readingFile(benchmark::State& state, bool largeBlock) {
  constexpr size_t kMiB = 1 << 20;
  constexpr size_t kPiece = 1 << 16;  // what the real system reads at a time
  const std::string everyday = thousandBlocks();
  const auto bytes = static_cast<size_t>(state.range(0)) * kMiB;
  std::string file;
  while (file.size() < bytes / 2) file += everyday;
  if (largeBlock) file += reportBlock(*parseRoll("d8192").roll);
  while (file.size() < bytes) file += everyday;
  const auto readAll = [&] {
    size_t blocks = 0;
    std::string_view rest = file;
    ResultsReader reader([&rest] {
      const std::string_view piece = rest.substr(0, kPiece);
      rest.remove_prefix(piece.size());
      return piece;
    });
    while (reader.next()) ++blocks;
    return blocks;
  };
  for (auto _ : state) benchmark::DoNotOptimize(readAll());
  resetPeakMemory();
  const size_t blocks = readAll();
  state.counters["peak_KiB"] = static_cast<double>(peakMemorySinceReset()) / 1024;
  state.SetLabel(std::to_string(blocks) + " blocks" + (largeBlock ? ", one of d8192" : ""));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

constexpr int kRollCount = 6;

BENCHMARK(counting)->DenseRange(0, kRollCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(charting, terminal, Output::kTerminal)
    ->DenseRange(0, kRollCount - 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(grouping)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kRollCount - 1, 1), {kFewestBars, 21}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(charting, table, Output::kTable)
    ->DenseRange(0, kRollCount - 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(charting, svg, Output::kSvg)
    ->DenseRange(0, kRollCount - 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(thousandBlockFile, pipe, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(thousandBlockFile, terminal, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readingFile, everyday, false)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readingFile, large_block, true)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dados::grafico

BENCHMARK_MAIN();
