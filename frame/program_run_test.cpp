#include "frame/program_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/answer_display.h"
#include "console/fake_key_source.h"
#include "console/fake_process_launcher.h"
#include "console/scratch_directory.h"
#include "console/stream_console.h"

namespace dados {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

// A one-row calculation whose steps can be made to fail.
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
    SumTable table = createSumTable(1, 1);
    setWays(table, {Count(1)});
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

 private:
  std::function<void()> failure_;
};

// A run in a temporary directory, with a stream console, scripted keys and a recording launcher.
class ProgramRunTest : public ::testing::Test {
 protected:
  int run() {
    RunEnvironment environment{console_, keys_, questions_, channels_, launcher_, false};
    return runProgram(program_, environment);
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
  StreamConsole console_{out_};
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

}  // namespace
}  // namespace dados
