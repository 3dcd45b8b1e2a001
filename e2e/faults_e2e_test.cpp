// Every way a run can stop early, end to end: the report, where it appears, the exit status and
// what the results file holds afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/program_run.h"
#include "e2e/transcript.h"
#include "results_file/channel_table.h"

namespace dados::e2e {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

const std::string kVolmera = VOLMERA_BINARY;
const std::string kTesquin = TESQUIN_BINARY;

const std::string kEndQuestion = "\xA8N\xA7 de dados? 0";
const std::string kDeleteQuestion =
    "\xA8"
    "Borrar el archivo de datos? [s/n]";

// A block that a previous run left in the file.
const std::string kOldContent = "old block\r\n";

struct StartFault {
  const char* name;
  void (*prepare)(ProgramSandbox&);
  const char* message;
};

// Faults found when the results file is opened: the report is all the program writes.
const StartFault kStartFaults[] = {
    {"read-only file",
     [](ProgramSandbox& s) {
       s.writeFile("dados.txt", kOldContent);
       chmod(s.path("dados.txt").c_str(), 0444);
     },
     "Path/File access error"},
    {"file nobody may read",
     [](ProgramSandbox& s) {
       s.writeFile("dados.txt", kOldContent);
       chmod(s.path("dados.txt").c_str(), 0200);
     },
     "Path/File access error"},
    {"directory named dados.txt",
     [](ProgramSandbox& s) { std::filesystem::create_directory(s.path("dados.txt")); },
     "Path/File access error"},
};

TEST(StartFaults, TheReportComesBeforeAnythingElseAndTheFileIsUnchanged) {
  for (const StartFault& fault : kStartFaults) {
    ProgramSandbox sandbox;
    fault.prepare(sandbox);
    const RunResult result = sandbox.run(kVolmera, "3\r6\r0\r0\rn");
    EXPECT_EQ(result.status, 255) << fault.name;
    EXPECT_EQ(maskAddresses(result.out), reportLine(fault.message, "volmera ")) << fault.name;
    if (std::filesystem::is_regular_file(sandbox.path("dados.txt"))) {
      chmod(sandbox.path("dados.txt").c_str(), 0644);
      EXPECT_EQ(sandbox.readFile("dados.txt"), kOldContent) << fault.name;
    }
  }
}

TEST(StartFaults, ARemovedCurrentDirectoryIsPathNotFound) {
  ProgramSandbox sandbox;
  const std::string script = sandbox.writeScript(
      "in-removed-dir", "mkdir gone && cd gone && rmdir ../gone && exec " + kTesquin);
  const RunResult result = sandbox.run(script, "0\rn");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(maskAddresses(result.out), reportLine("Path not found", "tesquin "));
}

TEST(WriteFaults, AFullDeviceIsDiskFullWhenTheBlockReachesIt) {
  ProgramSandbox sandbox;
  std::filesystem::create_symlink("/dev/full", sandbox.path("dados.txt"));
  const RunResult result = sandbox.run(kVolmera, "3\r6\r-11\r0\rn");
  EXPECT_EQ(result.status, 255);
  // The block is smaller than the buffer: it reaches the device when the channel is closed.
  EXPECT_THAT(maskAddresses(result.out),
              EndsWith(crlfLines({"", kEndQuestion}) + reportLine("Disk full", "volmera ")));
}

TEST(WriteFaults, InputEndingInTheMiddleOfACalculationKeepsTheBlocksBefore) {
  ProgramSandbox sandbox;
  const RunResult first = sandbox.run(kTesquin, "2\r6\r-6\r5\r0\rn");
  ASSERT_EQ(first.status, 0);
  const std::string block = *sandbox.readFile("dados.txt");
  const RunResult result = sandbox.run(kTesquin, "2\r6\r-6\r5\r2\r6\r");
  EXPECT_EQ(result.status, 255);
  EXPECT_THAT(
      maskAddresses(result.out),
      EndsWith("\xA8Valor del dado n\xA7 2 ? " + reportLine("Input past end of file", "tesquin ")));
  EXPECT_EQ(sandbox.readFile("dados.txt"), block + block);
}

// A table of big numbers that does not fit a small address space: the big-number library's own
// allocation fails.
TEST(Limits, MemoryRunningOutInTheBigNumbersIsOutOfMemoryWithTheEarlierBlockOnDisk) {
  ProgramSandbox sandbox;
  const RunResult block = sandbox.run(kVolmera, "3\r6\r-11\r0\rn");
  ASSERT_EQ(block.status, 0);
  const std::string threeD6 = *sandbox.readFile("dados.txt");
  std::filesystem::remove(sandbox.path("dados.txt"));

  // 8 MiB: enough for the program and the first roll, not for 8191 d2 (which needs about 12).
  const std::string limited = sandbox.writeScript("limited", "ulimit -v 8192 && exec " + kVolmera);
  const RunResult result = sandbox.run(limited, "3\r6\r-11\r8191\r2\r0\r0\rn");
  EXPECT_EQ(result.status, 255);
  EXPECT_THAT(maskAddresses(result.out),
              EndsWith("Procesando tiradas...\r\n" + reportLine("Out of memory", "volmera ")));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(sandbox.readFile("dados.txt"), threeD6);
}

// At no limit of the address space does a run abort: it ends normally, or with "Out of memory"
// (at its start, or in the calculation that does not fit), or, below what the system needs to
// load the program at all, never starts.
TEST(Limits, EveryMemoryLimitEndsWithOutOfMemoryOrANormalEnd) {
  constexpr int kUnloadable = 127;
  for (int kilobytes = 5000; kilobytes <= 24000; kilobytes += 500) {
    SCOPED_TRACE(kilobytes);
    ProgramSandbox sandbox;
    sandbox.setEnv("COMSPEC", "/bin/true");
    const std::string limited = sandbox.writeScript(
        "limited", "ulimit -v " + std::to_string(kilobytes) + " && exec " + kVolmera);
    const RunResult result = sandbox.run(limited, "3\r6\r-11\r8191\r2\r0\r0\rn");
    if (result.status == kUnloadable) {
      EXPECT_EQ(result.out, "");
      continue;
    }
    if (result.status == 0) continue;
    EXPECT_EQ(result.status, 255);
    EXPECT_THAT(result.out, ::testing::HasSubstr("Out of memory"));
  }
}

// The file-size limit (2 KB or 4 KB, as the shell counts its blocks) lets the dialogue through but
// not four blocks of 10d6.
TEST(Limits, TheFileSizeLimitIsDiskFull) {
  ProgramSandbox sandbox;
  const std::string limited = sandbox.writeScript("limited", "ulimit -f 4 && exec " + kVolmera);
  std::string answers;
  for (int block = 0; block < 4; ++block) answers += "10\r6\r0\r";
  const RunResult result = sandbox.run(limited, answers + "0\rn");
  EXPECT_EQ(result.status, 255);
  EXPECT_THAT(maskAddresses(result.out), EndsWith(reportLine("Disk full", "volmera ")));
  const std::string file = *sandbox.readFile("dados.txt");
  EXPECT_EQ(file.size() % 512, 0u);  // whole writes only, up to the limit
  EXPECT_THAT(file,
              ::testing::StartsWith("------------------------\r\nDados:         10 d 6 \r\n"));
}

TEST(ClosingFaults, AMissingInterpreterStopsAfterTheCloseAndBeforeTheQuestion) {
  ProgramSandbox sandbox;
  sandbox.setEnv("COMSPEC", sandbox.path("no-such-shell"));
  const RunResult result = sandbox.run(kVolmera, "1\r1\r0\r0\rn");
  EXPECT_EQ(result.status, 255);
  EXPECT_THAT(maskAddresses(result.out), EndsWith(crlfLines({"", kEndQuestion}) +
                                                  reportLine("Illegal function call", "volmera ")));
  EXPECT_THAT(*sandbox.readFile("dados.txt"), HasSubstr("   1 | 100 | 100\r\n\r\n\r\n"));
}

TEST(ClosingFaults, TheFileChangedInTheEditorBeforeTheDelete) {
  const struct {
    const char* editor;
    const char* message;
  } cases[] = {{"rm dados.txt", "File not found"},
               {"mv dados.txt otro.txt", "File not found"},
               {"chmod 444 dados.txt", "Path/File access error"}};
  for (const auto& c : cases) {
    ProgramSandbox sandbox;
    sandbox.setEnv("COMSPEC", sandbox.writeScript("shell", c.editor));
    const RunResult result = sandbox.run(kVolmera, "0\rs");
    EXPECT_EQ(result.status, 255) << c.editor;
    EXPECT_EQ(maskAddresses(result.out), volmeraOpeningScreen() +
                                             crlfLines({"", kEndQuestion, kDeleteQuestion}) +
                                             reportLine(c.message, "volmera "))
        << c.editor;
  }
}

TEST(Break, CtrlCWhileTypingShowsTheAnswerAndBreakAndEndsWithZero) {
  ProgramSandbox sandbox;
  const RunResult result = sandbox.run(kVolmera,
                                       "12\x03"
                                       "5\r");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, volmeraOpeningScreen() + crlfLines({""}) + "\xA8N\xA7 de dados? 12*Break*");
  EXPECT_EQ(sandbox.readFile("dados.txt"), "");
}

TEST(Signals, TerminationWhileWaitingKeepsEveryBlockWritten) {
  const struct {
    int signal;
    int status;
  } cases[] = {
      {SIGTERM, 143}, {SIGHUP, 129},  {SIGINT, 130},  {SIGQUIT, 131}, {SIGUSR1, 138},
      {SIGUSR2, 140}, {SIGALRM, 142}, {SIGXCPU, 152}, {SIGPWR, 158},  {SIGRTMIN, 128 + SIGRTMIN}};
  for (const auto& c : cases) {
    ProgramSandbox sandbox;
    auto program = sandbox.start(kVolmera);
    program->write("2\r6\r0\r2\r6\r5\r");
    // The opening screen shows the question once, with the blank of its zone.
    ASSERT_TRUE(program->waitForOutput("\xA8N\xA7 de dados? ", 4)) << c.signal;
    program->signal(c.signal);
    const RunResult result = program->finish();
    EXPECT_EQ(result.status, c.status) << c.signal;
    const std::string file = *sandbox.readFile("dados.txt");
    EXPECT_THAT(file, HasSubstr("Dados:         2 d 6 \r\n")) << c.signal;
    EXPECT_THAT(file, HasSubstr("Constante:     5 \r\n")) << c.signal;
    EXPECT_THAT(file, EndsWith("  17 |   3 |   3\r\n\r\n\r\n")) << c.signal;
  }
}

// A signal that comes once a long block (8000 rows) has begun to reach the file, while it is
// written or just after: the block is finished and kept whole, and the run ends at its next wait.
// (Every write of a block in turn meeting the signal: frame/program_run_test.cpp.)
TEST(Signals, ASignalAfterABlockHasBegunKeepsItWhole) {
  ProgramSandbox alone;
  ASSERT_EQ(alone.run(kVolmera, "1\r8000\r0\r0\rn").status, 0);
  const std::string block = *alone.readFile("dados.txt");
  ASSERT_GT(block.size(), 100 * kChannelBufferSize);  // many writes
  for (const int signal : {SIGQUIT, SIGUSR1}) {
    ProgramSandbox sandbox;
    auto program = sandbox.start(kVolmera);
    program->write("1\r8000\r0\r");
    ASSERT_TRUE(sandbox.waitForFileContent("dados.txt")) << signal;
    program->signal(signal);
    EXPECT_EQ(program->finish().status, 128 + signal) << signal;
    EXPECT_EQ(*sandbox.readFile("dados.txt"), block) << signal;
  }
}

}  // namespace
}  // namespace dados::e2e
