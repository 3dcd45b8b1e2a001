// Time of what a run does besides the calculation: the questions with their answers and echo, the
// report block through the print layer to the results channel, and whole runs of the longest
// dialogues and reports, all over the fakes (scripted keys, a stream console that discards its
// bytes, the results file in a scratch directory, an editor that is not started). Rows per die or
// per report row carry that cost as `per_die` or `per_row`.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/answer_display.h"
#include "console/byte_key_source.h"
#include "console/fake_key_source.h"
#include "console/output_stream.h"
#include "console/question.h"
#include "console/stream_console.h"
#include "editor/fake_process_launcher.h"
#include "frame/program_run.h"
#include "frame/report_block.h"
#include "frame/texts.h"
#include "print/print_statement.h"
#include "results_file/channel_table.h"
#include "results_file/fake_file_system.h"
#include "results_file/scratch_directory.h"
#include "tesquin/die_list.h"
#include "tesquin/mixed_dice_program.h"
#include "volmera/equal_dice_program.h"

namespace dados {
namespace {

// Standard output that keeps nothing: only its bytes are counted.
class DiscardingOutputStream : public OutputStream {
 public:
  void write(std::string_view bytes) override { bytes_ += bytes.size(); }
  void flush() override {}
  size_t bytes() const { return bytes_; }

 private:
  size_t bytes_ = 0;
};

// The answers of one die list: `count` dice of `value` faces, each with the line end given (the
// scripted keys take CR as ENTER, redirected input also LF).
std::string dieAnswers(int count, int value, std::string_view lineEnd = "\r") {
  std::string answers;
  for (int i = 0; i < count; ++i) (answers += std::to_string(value)) += lineEnd;
  return answers;
}

// Everything a run works with, as the program's tests wire it; the results file lives in a scratch
// directory and is deleted by each whole run's closing key.
class RunRig {
 public:
  RunRig() { files_.setCurrentDirectory(scratch_.path()); }

  void runProgram(DiceProgram& program, const std::string& keys) {
    keys_.type(keys);
    RunEnvironment environment{console_, keys_, questions_, channels_, launcher_, false};
    if (dados::runProgram(program, environment) != 0) throw std::runtime_error("run failed");
  }

  DiscardingOutputStream out_;
  StreamConsole console_{out_};
  StreamAnswerDisplay display_{console_};
  FakeKeySource keys_;
  Questions questions_{console_, display_, keys_};
  ScratchDirectory scratch_{"bench"};
  PosixFileSystem realFiles_;
  FakeFileSystem files_{realFiles_};
  ChannelTable channels_{files_};
  FakeProcessLauncher launcher_{{"PATH=/bin"}, ""};
  Printer printer_{console_, channels_};
};

constexpr int kMostDice = 5957;

void addPerDie(benchmark::State& state, int dice) {
  state.counters["per_die"] =
      benchmark::Counter(static_cast<double>(dice), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// The die questions of a list of d2: question, answer, echo, the die's entry.
void dieQuestions(benchmark::State& state) {
  const int dice = static_cast<int>(state.range(0));
  const std::string answers = dieAnswers(dice, 2);
  RunRig rig;
  DialogueIo io{rig.printer_, rig.questions_};
  Table<DieSpec> table = createTable<DieSpec>(1, dice, kDieSpecBytes);
  for (auto _ : state) {
    state.PauseTiming();
    rig.keys_.type(answers);
    state.ResumeTiming();
    benchmark::DoNotOptimize(readDieList(table, io));
  }
  addPerDie(state, dice);
}

// The same answers read from a pipe by the key source of redirected input.
void dieQuestionsFromAPipe(benchmark::State& state) {
  const int dice = static_cast<int>(state.range(0));
  const std::string answers = dieAnswers(dice, 2, "\n");
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  RunRig rig;
  Table<DieSpec> table = createTable<DieSpec>(1, dice, kDieSpecBytes);
  for (auto _ : state) {
    state.PauseTiming();
    // The whole list fits in the pipe: 12 KiB against its 64 KiB.
    if (::write(pipeFds[1], answers.data(), answers.size()) !=
        static_cast<ssize_t>(answers.size())) {
      throw std::runtime_error("pipe write failed");
    }
    ByteKeySource keys(pipeFds[0]);
    Questions questions(rig.console_, rig.display_, keys);
    DialogueIo io{rig.printer_, questions};
    state.ResumeTiming();
    benchmark::DoNotOptimize(readDieList(table, io));
  }
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  addPerDie(state, dice);
}

// The report block of the mixed-dice program for a list of d2 (die lines and rows).
void mixedDiceReport(benchmark::State& state) {
  const int dice = static_cast<int>(state.range(0));
  RunRig rig;
  MixedDiceProgram program;
  DialogueIo io{rig.printer_, rig.questions_};
  rig.keys_.type(dieAnswers(dice, 2));
  program.askDice(static_cast<int16_t>(dice), io);
  const SumTable table = program.countOutcomes();
  for (auto _ : state) {
    state.PauseTiming();
    rig.channels_.openForAppend(texts::kResultsFileName, texts::kResultsChannel);
    state.ResumeTiming();
    writeReportBlock(rig.printer_, program, 0, table);
    state.PauseTiming();
    rig.channels_.closeChannel(texts::kResultsChannel);
    rig.channels_.deleteFiles(texts::kResultsFileName);
    state.ResumeTiming();
  }
  addPerDie(state, dice);
}

// Whole runs of the mixed-dice program: opening screen, N, the die list, the calculation, the
// constant, the report block, the editor's turn and the closing key (which deletes the file).
void mixedDiceRun(benchmark::State& state, std::string answers) {
  RunRig rig;
  for (auto _ : state) {
    MixedDiceProgram program;
    rig.runProgram(program, answers);
  }
}

void equalDiceRun(benchmark::State& state, std::string answers) {
  RunRig rig;
  for (auto _ : state) {
    EqualDiceProgram program;
    rig.runProgram(program, answers);
  }
}

// One calculation of `dice` (answers with line ends), constant 0, then the end and "s".
std::string mixedDiceScript(int count, const std::string& dice) {
  return std::to_string(count) + "\r" + dice + "0\r0\rs";
}

BENCHMARK(dieQuestions)->Unit(benchmark::kMillisecond)->Arg(kMostDice);
BENCHMARK(dieQuestionsFromAPipe)->Unit(benchmark::kMillisecond)->Arg(kMostDice);
BENCHMARK(mixedDiceReport)->Unit(benchmark::kMillisecond)->Arg(kMostDice);
BENCHMARK_CAPTURE(mixedDiceRun, d2_5957, mixedDiceScript(kMostDice, dieAnswers(kMostDice, 2)))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixedDiceRun, d2x2730_md3x2730,
                  mixedDiceScript(2 * 2730, dieAnswers(2730, 2) + dieAnswers(2730, -3)))
    ->Unit(benchmark::kMillisecond);
// The longest report of the equal-dice program: 8,192 rows.
BENCHMARK_CAPTURE(equalDiceRun, d2_8191, std::string("8191\r2\r0\r0\rs"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(equalDiceRun, d8192, std::string("1\r8192\r0\r0\rs"))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dados
