// Time per key of taking answers byte by byte from a file and from a pipe that a writer fills
// meanwhile: read a batch at a time, where a pipe with nothing to copy is first waited for with
// the signals held back while the records are looked at; and of writing standard output's buffer,
// where every write first waits for room the same way.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "console/byte_key_source.h"
#include "console/output_stream.h"
#include "results_file/scratch_directory.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

constexpr size_t kKeys = 64 * 1024;

size_t readAllKeys(int fd) {
  ByteKeySource source(fd);
  size_t keys = 0;
  try {
    for (;;) {
      benchmark::DoNotOptimize(source.nextKeyByte());
      ++keys;
    }
  } catch (const FatalError&) {
  }
  return keys;
}

void keysFromAFile(benchmark::State& state) {
  ScratchDirectory scratch{"dados-bench"};
  const std::string path = scratch.path() + "/keys";
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string keys(kKeys, '7');
    if (::write(fd, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      state.SkipWithError("cannot write the keys");
    }
    ::close(fd);
  }
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    benchmark::DoNotOptimize(readAllKeys(fd));
    ::close(fd);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kKeys));
}

void keysFromAPipe(benchmark::State& state) {
  const std::string keys(kKeys, '7');
  for (auto _ : state) {
    int fds[2];
    if (::pipe(fds) != 0) state.SkipWithError("no pipe");
    std::thread writer([&] {
      for (size_t done = 0; done < keys.size();) {
        const ssize_t n = ::write(fds[1], keys.data() + done, keys.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      ::close(fds[1]);
    });
    benchmark::DoNotOptimize(readAllKeys(fds[0]));
    writer.join();
    ::close(fds[0]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kKeys));
}

void outputToDevNull(benchmark::State& state) {
  const int fd = ::open("/dev/null", O_WRONLY);
  const std::string line(80, 'x');
  for (auto _ : state) {
    FdOutputStream out(fd);
    for (size_t written = 0; written < kKeys; written += line.size()) out.write(line);
  }
  ::close(fd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kKeys));
}

BENCHMARK(keysFromAFile)->Unit(benchmark::kMillisecond);
BENCHMARK(keysFromAPipe)->Unit(benchmark::kMillisecond);
BENCHMARK(outputToDevNull)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dados
