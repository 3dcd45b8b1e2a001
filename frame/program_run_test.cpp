#include "frame/program_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/answer_display.h"
#include "console/fake_key_source.h"
#include "console/stream_console.h"
#include "editor/fake_process_launcher.h"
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
    fillTailSums(table);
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

// The way of testing I/O errors where every call of the file system fails once: over one whole
// run of two blocks (more than two buffers each) on a file that already holds a block, the Nth
// call fails, for every N up to the run's last call and each kind of error. An interrupted call
// is made again and the run ends normally; any other failure ends with a clear report, and the
// file is what the run would have written, cut short: the earlier bytes are never touched.
class ProgramRunIoFaultTest : public ::testing::Test {
 protected:
  struct Outcome {
    int status;
    std::string out;
    std::string file;
    int calls;
  };

  // One whole run with the nth file-system call failing (0: none).
  Outcome runFailing(int nth, SystemError error) {
    ScratchDirectory scratch{"io-fault"};
    const std::string file = scratch.path() + "/dados.txt";
    std::ofstream(file, std::ios::binary) << kEarlier;
    StringOutputStream out;
    StreamConsole console{out};
    StreamAnswerDisplay display{console};
    FakeKeySource keys;
    keys.type("1\r0\r1\r0\r0\rn");
    Questions questions{console, display, keys};
    PosixFileSystem posix;
    FakeFileSystem fs{posix};
    fs.setCurrentDirectory(scratch.path());
    fs.failNthCall(nth, error);
    ChannelTable channels{fs};
    FakeProcessLauncher launcher{{"PATH=/bin"}, "/opt/dados/libexec"};
    OneRowProgram program;
    program.setRows(60);
    RunEnvironment environment{console, keys, questions, channels, launcher, false};
    const int status = runProgram(program, environment);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return {status, out.text(), bytes.str(), fs.allCalls()};
  }

  static constexpr std::string_view kEarlier = "bloque anterior\r\n";
};

TEST_F(ProgramRunIoFaultTest, EveryFailingCallEndsWithAReportAndKeepsTheEarlierBytes) {
  const Outcome clean = runFailing(0, 0);
  ASSERT_EQ(clean.status, 0);
  ASSERT_GT(clean.file.size(), kEarlier.size() + 4 * kChannelBufferSize);
  ASSERT_GT(clean.calls, 10);
  const struct {
    const char* name;
    SystemError error;
  } kinds[] = {{"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EACCES", EACCES}, {"EINTR", EINTR}};
  for (const auto& kind : kinds) {
    for (int nth = 1; nth <= clean.calls; ++nth) {
      SCOPED_TRACE(std::string(kind.name) + " at call " + std::to_string(nth));
      const Outcome failed = runFailing(nth, kind.error);
      if (kind.error == EINTR) {
        EXPECT_EQ(failed.status, 0);
        EXPECT_EQ(failed.file, clean.file);
        continue;
      }
      EXPECT_EQ(failed.status, 255);
      EXPECT_THAT(failed.out, HasSubstr(" in module testing  at address "));
      EXPECT_THAT(failed.out, Not(HasSubstr("Unprintable error")));
      EXPECT_EQ(failed.file, clean.file.substr(0, failed.file.size()));
      EXPECT_GE(failed.file.size(), kEarlier.size());
    }
  }
}

}  // namespace
}  // namespace dados
