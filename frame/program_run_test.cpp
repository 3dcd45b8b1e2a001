#include "frame/program_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/answer_display.h"
#include "console/fake_key_source.h"
#include "console/stream_console.h"
#include "editor/fake_process_launcher.h"
#include "frame/fatal_stop.h"
#include "frame/texts.h"
#include "results_file/fake_file_system.h"
#include "results_file/scratch_directory.h"

namespace dados {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// A calculation of a few rows (one unless told) whose steps can be made to fail.
class OneRowProgram : public DiceProgram {
 public:
  const ProgramTexts& texts() const override {
    static const ProgramTexts kTexts{"TEST v1", "description", "roll", {}, "testing "};
    return kTexts;
  }
  void askDice(int16_t, DialogueIo&) override {
    if (failure_) failure_();
  }
  SumTable countOutcomes() override {
    SumTable table = createSumTable(1, rows_);
    setWays(table, std::vector<Count>(static_cast<size_t>(rows_), Count(1)));
    fillTotal(table);
    return table;
  }
  void writeDiceLine(Printer& printer) const override {
    printer.selectChannel(1);
    printer.printText("Dados:", Separator::kEnd);
  }
  void writeDieLines(Printer&) const override {}
  std::string_view constantLabel() const override { return "K:"; }

  void failWith(std::function<void()> failure) { failure_ = std::move(failure); }
  void setRows(int16_t rows) { rows_ = rows; }

 private:
  std::function<void()> failure_;
  int16_t rows_ = 1;
};

// A stream console that notes, in one log shared with the launcher and the keys, when it clears the
// screen, hands the terminal over and takes it back, and what it writes (consecutive writes as one
// entry).
class LoggingConsole : public Console {
 public:
  LoggingConsole(OutputStream& out, std::vector<std::string>& log) : console_(out), log_(log) {}
  int column() const override { return console_.column(); }
  void write(std::string_view bytes) override {
    if (log_.empty() || !log_.back().starts_with(kWrite)) log_.emplace_back(kWrite);
    log_.back() += bytes;
    console_.write(bytes);
  }
  void clearScreen() override {
    log_.emplace_back("clear screen");
    console_.clearScreen();
  }
  void beep() override { console_.beep(); }
  void flush() override { console_.flush(); }
  void suspend() override {
    log_.emplace_back("suspend");
    console_.suspend();
  }
  void resume() override {
    log_.emplace_back("resume");
    console_.resume();
  }

 private:
  static constexpr std::string_view kWrite = "write ";
  StreamConsole console_;
  std::vector<std::string>& log_;
};

// A run in a temporary directory, with a stream console, scripted keys and a recording launcher.
class ProgramRunTest : public ::testing::Test {
 protected:
  int run() {
    RunEnvironment environment{console_, keys_, questions_, channels_, launcher_, false};
    return runProgram(program_, environment);
  }

  // The log from the editor's hand-over on: every wait for a key, the editor's run with the state
  // of the results file, and the console's steps.
  std::vector<std::string> closingLog() {
    keys_.setBeforeWait([this] { log_.emplace_back("wait for a key"); });
    launcher_.setDuringRun([this] {
      log_.emplace_back(channels_.isOpen(texts::kResultsChannel) ? "editor, file open"
                                                                 : "editor, file closed");
    });
    EXPECT_EQ(run(), 0);
    const auto handOver = std::find(log_.begin(), log_.end(), "suspend");
    return std::vector<std::string>(handOver, log_.end());
  }

  std::string results() {
    std::ifstream in(dir_ / "dados.txt", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  ScratchDirectory scratch_{"run"};
  CurrentDirectoryScope inScratch_{scratch_.path()};
  std::filesystem::path dir_ = scratch_.path();
  StringOutputStream out_;
  std::vector<std::string> log_;
  LoggingConsole console_{out_, log_};
  StreamAnswerDisplay display_{console_};
  FakeKeySource keys_;
  Questions questions_{console_, display_, keys_};
  PosixFileSystem fs_;
  ChannelTable channels_{fs_};
  FakeProcessLauncher launcher_{{"PATH=/bin"}, "/opt/dados/libexec"};
  OneRowProgram program_;
};

TEST_F(ProgramRunTest, AWholeRunWritesTheBlockRunsTheEditorAndKeepsTheFileOnN) {
  keys_.type("1\r0\r0\rn");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(results(),
            "------------------------\r\nDados:\r\n------------------------\r\n\r\n"
            "Suma | % = | %>=\r\n-----+-----+-----\r\n   1 | 100 | 100\r\n\r\n\r\n");
  ASSERT_EQ(launcher_.runs().size(), 1u);
  EXPECT_THAT(launcher_.runs()[0].arguments,
              ::testing::ElementsAre("/bin/sh", "-c", "edit dados.txt"));
  EXPECT_THAT(out_.text(), EndsWith("\xA8"
                                    "Borrar el archivo de datos? [s/n]\r\n"));
}

TEST_F(ProgramRunTest, TheEditorRunsOnTheClosedFileThenTheScreenIsClearedForTheQuestion) {
  keys_.type("0\rn");
  EXPECT_THAT(closingLog(), ElementsAre("suspend", "editor, file closed", "resume", "clear screen",
                                        "write \xA8"
                                        "Borrar el archivo de datos? [s/n]\r",
                                        "wait for a key"));
}

TEST_F(ProgramRunTest, SDeletesTheFile) {
  keys_.type("0\rs");
  EXPECT_EQ(run(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "dados.txt"));
}

TEST_F(ProgramRunTest, AnUnexpectedExceptionStillEndsThroughTheFatalStop) {
  keys_.type("1\r");
  program_.failWith([] { throw std::logic_error("not a stop of the program's own"); });
  EXPECT_EQ(run(), 255);
  EXPECT_THAT(out_.text(), HasSubstr("\r\nUnprintable error in module testing  at address "));
  EXPECT_FALSE(channels_.isOpen(1));
}

TEST_F(ProgramRunTest, LackOfMemoryIsOutOfMemory) {
  keys_.type("1\r");
  program_.failWith([] { throw std::bad_alloc(); });
  EXPECT_EQ(run(), 255);
  EXPECT_THAT(out_.text(), HasSubstr("\r\nOut of memory in module testing  at address "));
}

// A bytes-for-bytes record of one run on a fake file system.
struct FakeFileSystemRun {
  int status;
  std::string out;
  std::string file;
  int calls;                       // file-system calls, all operations together
  std::vector<int> writesAtWaits;  // file-system writes made before each wait for a key
  size_t editorRuns;
};

// The results file's earlier content in a run on a fake file system.
constexpr std::string_view kEarlierBlock = "bloque anterior\r\n";

// Prepares the fake file system of a run; signal is the run's termination signal (0: none), which
// the fake's actions may set during the run as the signal handler would.
using FakeFileSystemSetup = std::function<void(FakeFileSystem&, int& signal)>;

// One whole run with the typed keys of a program of `rows` rows, in a fresh directory whose
// dados.txt holds `earlier`, on a fake file system that setup prepares. The results file and the
// keys learn of the termination signal as the real ones do: a write that waits ends for it, and so
// does the next wait for a key.
FakeFileSystemRun runOnFakeFileSystem(std::string_view typed, int16_t rows,
                                      const FakeFileSystemSetup& setup,
                                      std::string_view earlier = kEarlierBlock) {
  ScratchDirectory scratch{"fake-fs-run"};
  const std::string file = scratch.path() + "/dados.txt";
  std::ofstream(file, std::ios::binary) << earlier;
  StringOutputStream out;
  StreamConsole console{out};
  StreamAnswerDisplay display{console};
  PosixFileSystem posix;
  FakeFileSystem fs{posix};
  fs.setCurrentDirectory(scratch.path());
  int signal = 0;
  setup(fs, signal);
  std::vector<int> writesAtWaits;
  FakeKeySource keys;
  keys.type(typed);
  keys.setBeforeWait([&] {
    writesAtWaits.push_back(fs.calls(FileOperation::kWrite));
    if (signal != 0) throw TerminationRequest(signal);
  });
  Questions questions{console, display, keys};
  ChannelTable channels{fs, [&signal] { return signal; }};
  FakeProcessLauncher launcher{{"PATH=/bin"}, "/opt/dados/libexec"};
  OneRowProgram program;
  program.setRows(rows);
  RunEnvironment environment{console, keys, questions, channels, launcher, false};
  const int status = runProgram(program, environment);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return {status,
          out.text(),
          bytes.str(),
          fs.allCalls(),
          std::move(writesAtWaits),
          launcher.runs().size()};
}

// How many times the screen says a block was added.
size_t timesAdded(std::string_view out) {
  size_t count = 0;
  for (size_t at = out.find(texts::kResultsAppended); at != std::string_view::npos;
       at = out.find(texts::kResultsAppended, at + 1)) {
    ++count;
  }
  return count;
}

// The way of testing I/O errors where every call of the file system fails once: over one whole
// run of two blocks (more than two buffers each) on a file that already holds a block, the Nth
// call fails, for every N up to the run's last call and each kind of error; on a disk that takes
// every write whole, on one that takes 700 bytes per write (so a block takes several writes, and
// its place is asked after each), and on a file that ends in an end-of-file mark (the first block
// goes over it). An interrupted call is made again and the run ends normally; any other failure
// ends with a clear report, and the file holds whole blocks only, each one the screen called
// added: the file as found, or with the first block, or with both, byte for byte what an
// undisturbed run writes.
class ProgramRunIoFaultTest : public ::testing::Test {
 protected:
  struct Disk {
    const char* name;
    std::string_view earlier;      // dados.txt as the run finds it
    size_t keptOfEarlier;          // the bytes of it that stay once a block is written
    std::optional<size_t> pieces;  // the most a write stores
  };

  // One whole run with the nth file-system call failing (0: none).
  static FakeFileSystemRun runFailing(const Disk& disk, int nth, SystemError error) {
    return runOnFakeFileSystem(
        "1\r0\r1\r0\r0\rn", 60,
        [&](FakeFileSystem& fs, int&) {
          fs.failNthCall(nth, error);
          if (disk.pieces) fs.limitWriteSize(*disk.pieces);
        },
        disk.earlier);
  }
};

TEST_F(ProgramRunIoFaultTest, EveryFailingCallEndsWithAReportAndLeavesWholeBlocks) {
  constexpr std::string_view kMarked = "bloque anterior\r\n\x1A resto tras la marca";
  const Disk disks[] = {
      {"whole writes", kEarlierBlock, kEarlierBlock.size(), std::nullopt},
      {"700 bytes per write", kEarlierBlock, kEarlierBlock.size(), 700},
      {"a mark at the end", kMarked, kMarked.find('\x1A'), 700},
  };
  const struct {
    const char* name;
    SystemError error;
  } kinds[] = {{"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EACCES", EACCES}, {"EINTR", EINTR}};
  for (const Disk& disk : disks) {
    SCOPED_TRACE(disk.name);
    const FakeFileSystemRun clean = runFailing(disk, 0, 0);
    ASSERT_EQ(clean.status, 0);
    const std::string kept(disk.earlier.substr(0, disk.keptOfEarlier));
    const size_t blockSize = (clean.file.size() - kept.size()) / 2;
    ASSERT_GT(blockSize, 2 * kChannelBufferSize);
    const std::string block = clean.file.substr(kept.size(), blockSize);
    ASSERT_EQ(clean.file, kept + block + block);
    ASSERT_GT(clean.calls, 10);
    // The file after none, one and both blocks were added.
    const std::string wholeBlocks[] = {std::string(disk.earlier), kept + block,
                                       kept + block + block};
    for (const auto& kind : kinds) {
      for (int nth = 1; nth <= clean.calls; ++nth) {
        SCOPED_TRACE(std::string(kind.name) + " at call " + std::to_string(nth));
        const FakeFileSystemRun failed = runFailing(disk, nth, kind.error);
        if (kind.error == EINTR) {
          EXPECT_EQ(failed.status, 0);
          EXPECT_EQ(failed.file, clean.file);
          continue;
        }
        EXPECT_EQ(failed.status, 255);
        EXPECT_THAT(failed.out, HasSubstr(" in module testing  at address "));
        EXPECT_THAT(failed.out, Not(HasSubstr("Unprintable error")));
        const size_t added = timesAdded(failed.out);
        ASSERT_LE(added, 2u);
        EXPECT_EQ(failed.file, wholeBlocks[added]);
      }
    }
  }
}

// A termination signal that comes while a block is being written, just before each of the block's
// writes in turn (a disk that takes 512 bytes per write, so the one write of a block becomes many):
// no write to a file on a disk waits, so the block is finished and kept whole, byte for byte what
// an undisturbed run writes; the run ends at its next wait with 128 + the signal, the editor never
// started. A signal that interrupts the block's first write before any byte reached the file
// leaves the block to the stop, which writes it whole.
TEST(ProgramRunSignalTest, ABlockBeingWrittenWhenTheSignalComesIsKeptWhole) {
  constexpr std::string_view kKeys = "1\r0\r0\rn";
  constexpr int16_t kRows = 300;
  constexpr size_t kPieceSize = 512;
  constexpr size_t kWaitsBeforeTheBlock = 4;  // "1\r0\r": the block follows the constant
  const FakeFileSystemRun clean = runOnFakeFileSystem(
      kKeys, kRows, [](FakeFileSystem& fs, int&) { fs.limitWriteSize(kPieceSize); });
  ASSERT_EQ(clean.status, 0);
  ASSERT_GT(clean.writesAtWaits.size(), kWaitsBeforeTheBlock);
  ASSERT_EQ(clean.writesAtWaits[kWaitsBeforeTheBlock - 1], 0);
  const int blockWrites = clean.writesAtWaits[kWaitsBeforeTheBlock];
  ASSERT_GE(blockWrites, 4);
  for (int nth = 1; nth <= blockWrites; ++nth) {
    for (const bool interrupted : {false, true}) {
      SCOPED_TRACE("signal at write " + std::to_string(nth) +
                   (interrupted ? ", the write interrupted" : ""));
      const FakeFileSystemRun stopped =
          runOnFakeFileSystem(kKeys, kRows, [=](FakeFileSystem& fs, int& signal) {
            fs.limitWriteSize(kPieceSize);
            fs.beforeCall(FileOperation::kWrite, nth, [&fs, &signal, interrupted] {
              signal = SIGTERM;
              if (interrupted) fs.interruptWrites(1);
            });
          });
      EXPECT_EQ(stopped.status, kSignalExitBase + SIGTERM);
      EXPECT_EQ(stopped.file, clean.file);
      EXPECT_EQ(stopped.editorRuns, 0u);
      // The run ends at the wait after the block, or at once when the signal stopped the first
      // write; the stop writes what waits.
      EXPECT_EQ(stopped.writesAtWaits.size(),
                interrupted && nth == 1 ? kWaitsBeforeTheBlock : kWaitsBeforeTheBlock + 1);
    }
  }
}

}  // namespace
}  // namespace dados
