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
#include <vector>

#include "console/answer_display.h"
#include "console/byte_key_source.h"
#include "console/fake_key_source.h"
#include "console/output_stream.h"
#include "console/question.h"
#include "console/stream_console.h"
#include "editor/fake_process_launcher.h"
#include "frame/heap_tuning.h"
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

// The heap as the programs set it, before the first benchmark.
const bool kHeapSet = (keepFreedMemoryForTheNextCalculation(), true);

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

// The report block of the mixed-dice program for the dice of `answers` (die lines and rows).
void reportBlock(benchmark::State& state, int dice, const std::string& answers) {
  RunRig rig;
  MixedDiceProgram program;
  DialogueIo io{rig.printer_, rig.questions_};
  rig.keys_.type(answers);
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

// The report block for a list of d2.
void mixedDiceReport(benchmark::State& state) {
  const int dice = static_cast<int>(state.range(0));
  reportBlock(state, dice, dieAnswers(dice, 2));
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

// The answers of a list given as groups of equal dice: {count, faces}.
struct DieGroup {
  int count;
  int faces;
};

struct GroupedList {
  int dice = 0;
  std::string answers;
};

// The same faces for every die from `first` to `last`, `count` each.
void addRange(std::vector<DieGroup>& groups, int count, int first, int last) {
  for (int faces = first; faces <= last; ++faces) groups.push_back({count, faces});
}

GroupedList groupedList(const std::vector<DieGroup>& groups) {
  GroupedList list;
  for (const DieGroup& group : groups) {
    list.dice += group.count;
    list.answers += dieAnswers(group.count, group.faces);
  }
  return list;
}

// The slowest rolls known to the calculation, each of 8,192 totals: long lists of d2 (or d3) with
// a few of every die up to d33 or so.
GroupedList slowRoll(int which) {
  std::vector<DieGroup> groups;
  switch (which) {
    case 1:  // 4965 d2, 6 each d3..d28, 5 d29, 6 each d30..d33, 2 d47: 5,152 dice
      groups.push_back({4965, 2});
      addRange(groups, 6, 3, 28);
      groups.push_back({5, 29});
      addRange(groups, 6, 30, 33);
      groups.push_back({2, 47});
      break;
    case 2:  // 5029 d2, 6 each d3..d33: 5,215 dice
      groups.push_back({5029, 2});
      addRange(groups, 6, 3, 33);
      break;
    case 3:  // 4250 d2 and about a dozen of each die from d6 to d27: 4,500 dice
      groups = {{4250, 2}, {12, 6}, {12, 7}, {21, 8}, {2, 9}, {12, 10}, {12, 11}};
      addRange(groups, 12, 13, 17);
      groups.push_back({11, 18});
      addRange(groups, 12, 19, 22);
      groups.insert(groups.end(), {{23, 24}, {12, 25}, {12, 26}, {13, 27}});
      break;
    default:  // 1682 d3 and about a dozen of each die from d4 to d30: 1,992 dice
      groups.push_back({1682, 3});
      addRange(groups, 12, 4, 6);
      groups.insert(groups.end(), {{11, 7}, {12, 8}, {12, 9}, {11, 10}});
      addRange(groups, 12, 11, 28);
      groups.insert(groups.end(), {{6, 29}, {6, 30}});
      break;
  }
  return groupedList(groups);
}

void slowRollReport(benchmark::State& state) {
  const GroupedList list = slowRoll(static_cast<int>(state.range(0)));
  reportBlock(state, list.dice, list.answers);
}

void slowRollRun(benchmark::State& state) {
  const GroupedList list = slowRoll(static_cast<int>(state.range(0)));
  mixedDiceRun(state, mixedDiceScript(list.dice, list.answers));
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
// The report and the whole run of each slowest roll (the run less the report and the die questions
// is mostly the calculation).
BENCHMARK(slowRollReport)->Unit(benchmark::kMillisecond)->DenseRange(1, 4);
BENCHMARK(slowRollRun)->Unit(benchmark::kMillisecond)->DenseRange(1, 4);

}  // namespace
}  // namespace dados
