// Time and peak heap use of writing report blocks to dados.txt on the real file system: a block of
// 16 rows (3d6) and one of 8,000 rows (1d8000, about 140 KiB), each written whole when it is
// finished, against the same bytes through the 512-byte buffer. Each iteration opens (and locks)
// a fresh file, writes, and closes it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/peak_memory.h"
#include "results_file/channel_table.h"
#include "results_file/scratch_directory.h"

namespace dados {
namespace {

constexpr double kKiB = 1024.0;
constexpr std::string_view kRow = "  -8 |   0 | 100\r\n";

enum class Writing { kWholeBlock, kBufferPieces };

void writeRows(ChannelTable& table, int rows, Writing writing) {
  table.openForAppend("dados.txt", 1);
  FileChannel& channel = table.channelForPrint(1);
  if (writing == Writing::kWholeBlock) table.beginBlock(1);
  for (int row = 0; row < rows; ++row) table.writeToChannel(channel, kRow);
  if (writing == Writing::kWholeBlock) table.endBlock(1);
  table.closeChannel(1);
}

void reportRows(benchmark::State& state, Writing writing) {
  ScratchDirectory scratch{"dados-bench"};
  CurrentDirectoryScope inScratch{scratch.path()};
  PosixFileSystem fs;
  ChannelTable table(fs);
  const auto rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    writeRows(table, rows, writing);
    state.PauseTiming();
    std::remove("dados.txt");
    state.ResumeTiming();
  }
  resetPeakMemory();
  writeRows(table, rows, writing);
  state.counters["peak_KiB"] = static_cast<double>(peakMemorySinceReset()) / kKiB;
  state.SetBytesProcessed(state.iterations() * rows * static_cast<int64_t>(kRow.size()));
}

BENCHMARK_CAPTURE(reportRows, whole_block, Writing::kWholeBlock)
    ->Arg(16)
    ->Arg(8000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(reportRows, buffer_pieces, Writing::kBufferPieces)
    ->Arg(16)
    ->Arg(8000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dados
