// Every way a run can stop early, end to end: the report, where it appears, the exit status and
// what the results file holds afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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
const std::string kAdded =
    "** Resultados a\xA4"
    "adidos al archivo **";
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
  // The block reaches the device when it is finished, before it would be called added.
  EXPECT_THAT(maskAddresses(result.out), EndsWith(crlfLines({"\xA8"
                                                             "Constante a sumar? -11",
                                                             ""}) +
                                                  reportLine("Disk full", "volmera ")));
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

// The file-size limit falls inside a block: the block is cut off again, "Disk full" is reported
// before it would be called added, and the file holds the whole blocks before it, byte for byte
// what an undisturbed run writes. A small block (3d6-11, under 1 KiB) comes before two big ones
// (1d8000, about 140 KiB each).
TEST(Limits, TheFileSizeLimitIsDiskFullAndLeavesWholeBlocks) {
  const std::string kSmall = "3\r6\r-11\r";
  const std::string kBig = "1\r8000\r0\r";
  std::vector<std::string> blocks;
  for (const std::string& answers : {kSmall, kBig}) {
    ProgramSandbox alone;
    ASSERT_EQ(alone.run(kVolmera, answers + "0\rn").status, 0);
    blocks.push_back(*alone.readFile("dados.txt"));
  }
  blocks.push_back(blocks[1]);
  ProgramSandbox undisturbed;
  ASSERT_EQ(undisturbed.run(kVolmera, kSmall + kBig + kBig + "0\rn").status, 0);
  ASSERT_EQ(undisturbed.readFile("dados.txt"), blocks[0] + blocks[1] + blocks[2]);

  const struct {
    int kibibytes;
    size_t wholeBlocks;  // the blocks that fit
  } cases[] = {{1, 1}, {64, 1}, {150, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kibibytes) + " KiB");
    std::string expected;
    for (size_t block = 0; block < c.wholeBlocks; ++block) expected += blocks[block];
    ASSERT_LE(expected.size(), c.kibibytes * 1024u);
    ASSERT_GT(expected.size() + blocks[c.wholeBlocks].size(), c.kibibytes * 1024u);

    ProgramSandbox sandbox;
    // The shell counts the limit in blocks of 512 bytes. The limit holds for standard output too,
    // a file here: the transcript (about 700 bytes) stays under the smallest.
    const std::string limited = sandbox.writeScript(
        "limited", "ulimit -f " + std::to_string(c.kibibytes * 2) + " && exec " + kVolmera);
    const RunResult result = sandbox.run(limited, kSmall + kBig + kBig + "0\rn");
    EXPECT_EQ(result.status, 255);
    EXPECT_THAT(maskAddresses(result.out), EndsWith(crlfLines({"\xA8"
                                                               "Constante a sumar? 0",
                                                               ""}) +
                                                    reportLine("Disk full", "volmera ")));
    EXPECT_EQ(occurrences(result.out, kAdded), c.wholeBlocks);
    EXPECT_EQ(sandbox.readFile("dados.txt"), expected);
  }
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

// Ended by a signal from outside while it waits for an answer: the signals whose default ends
// the process, and the fault signals sent by another process (a watchdog's kill -ABRT), end the
// run by itself with 128 + n and every block whole.
TEST(Signals, TerminationWhileWaitingKeepsEveryBlockWritten) {
  ProgramSandbox alone;
  ASSERT_EQ(alone.run(kVolmera, "2\r6\r0\r2\r6\r5\r0\rn").status, 0);
  const std::string blocks = *alone.readFile("dados.txt");
  const struct {
    int signal;
    int status;
  } cases[] = {
      {SIGTERM, 143}, {SIGHUP, 129},  {SIGINT, 130},  {SIGQUIT, 131}, {SIGUSR1, 138},
      {SIGUSR2, 140}, {SIGALRM, 142}, {SIGXCPU, 152}, {SIGPWR, 158},  {SIGRTMIN, 128 + SIGRTMIN},
      {SIGABRT, 134}, {SIGSEGV, 139}, {SIGBUS, 135},  {SIGILL, 132},  {SIGTRAP, 133},
      {SIGSYS, 159},  {SIGFPE, 136}};
  for (const auto& c : cases) {
    ProgramSandbox sandbox;
    auto program = sandbox.start(kVolmera);
    program->write("2\r6\r0\r2\r6\r5\r");
    // The opening screen shows the question once, with the blank of its zone.
    ASSERT_TRUE(program->waitForOutput("\xA8N\xA7 de dados? ", 4)) << c.signal;
    program->signal(c.signal);
    const RunResult result = program->finish();
    EXPECT_EQ(result.status, c.status) << c.signal;
    EXPECT_EQ(result.killedBy, 0) << c.signal;
    EXPECT_EQ(*sandbox.readFile("dados.txt"), blocks) << c.signal;
  }
}

// A termination signal after each key in turn, the keys coming one at a time, so that it meets
// the run busy with a key, writing a block, or about to wait for the next key: the run ends by
// itself with 143, its input still open and no key coming after the signal, and the file holds
// whole blocks only. (The moment just before a wait begins, met on purpose:
// console/byte_key_source_test.cpp.)
TEST(Signals, ATerminationWhileKeysComeEndsTheRunWithoutAnotherKey) {
  constexpr int kBlocks = 4;
  const std::string blockAnswers = "1\r6\r0\r";
  std::string answers;
  for (int i = 0; i < kBlocks; ++i) answers += blockAnswers;
  for (const std::string& binary : {kVolmera, kTesquin}) {
    ProgramSandbox alone;
    ASSERT_EQ(alone.run(binary, blockAnswers + "0\rn").status, 0);
    const std::string block = *alone.readFile("dados.txt");
    for (size_t keys = 1; keys <= answers.size(); ++keys) {
      SCOPED_TRACE(binary + " after key " + std::to_string(keys));
      ProgramSandbox sandbox;
      auto program = sandbox.start(binary);
      // The file open and locked, the first question asked.
      ASSERT_TRUE(program->waitForOutput("\xA8N\xA7 de dados? ", 2));
      for (size_t i = 0; i < keys; ++i) program->write(answers.substr(i, 1));
      program->signal(SIGTERM);
      EXPECT_TRUE(program->endsWithin(5)) << "the run waits for another key";
      const RunResult result = program->finish();
      EXPECT_EQ(result.status, 143);
      EXPECT_EQ(result.killedBy, 0);
      const std::string file = *sandbox.readFile("dados.txt");
      std::string whole;
      while (whole.size() < file.size()) whole += block;
      EXPECT_TRUE(file == whole) << "not whole blocks as the undisturbed run writes them";
    }
  }
}

// A signal that comes once a long block (8000 rows) has begun to reach the file, while it is
// written or just after: the block is finished and kept whole, and the run ends at its next wait.
// (Every write of a block in turn meeting the signal: frame/program_run_test.cpp.)
TEST(Signals, ASignalAfterABlockHasBegunKeepsItWhole) {
  for (const std::string& binary : {kVolmera, kTesquin}) {
    ProgramSandbox alone;
    ASSERT_EQ(alone.run(binary, "1\r8000\r0\r0\rn").status, 0);
    const std::string block = *alone.readFile("dados.txt");
    ASSERT_GT(block.size(), 100 * kChannelBufferSize);  // many writes
    for (const int signal : {SIGQUIT, SIGUSR1, SIGABRT, SIGFPE}) {
      ProgramSandbox sandbox;
      auto program = sandbox.start(binary);
      program->write("1\r8000\r0\r");
      ASSERT_TRUE(sandbox.waitForFileContent("dados.txt")) << binary << " " << signal;
      program->signal(signal);
      const RunResult result = program->finish();
      EXPECT_EQ(result.status, 128 + signal) << binary << " " << signal;
      EXPECT_EQ(result.killedBy, 0) << binary << " " << signal;
      EXPECT_EQ(*sandbox.readFile("dados.txt"), block) << binary << " " << signal;
    }
  }
}

// A fault signal from another process (a watchdog's kill) while a long run is busy, its answers
// for twenty big blocks given at once and the first block on its way to the file: the run ends by
// itself with 128 + n at its next question, and the file holds whole blocks only, each as the
// undisturbed run writes it.
TEST(Signals, AFaultSignalFromOutsideMidRunKeepsWholeBlocksOnly) {
  constexpr int kBlocks = 20;
  std::string answers;
  for (int i = 0; i < kBlocks; ++i) answers += "1\r8000\r0\r";
  for (const std::string& binary : {kVolmera, kTesquin}) {
    ProgramSandbox alone;
    ASSERT_EQ(alone.run(binary, "1\r8000\r0\r0\rn").status, 0);
    const std::string block = *alone.readFile("dados.txt");
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGTRAP, SIGSYS, SIGFPE}) {
      SCOPED_TRACE(binary + " " + strsignal(signal));
      ProgramSandbox sandbox;
      auto program = sandbox.start(binary);
      program->write(answers);  // no end: the run ends only by the signal
      ASSERT_TRUE(sandbox.waitForFileContent("dados.txt"));
      program->signal(signal);
      const RunResult result = program->finish();
      EXPECT_EQ(result.status, 128 + signal);
      EXPECT_EQ(result.killedBy, 0);
      const std::string file = *sandbox.readFile("dados.txt");
      const size_t whole = file.size() / block.size();
      EXPECT_EQ(file.size() % block.size(), 0u) << "a block cut short";
      EXPECT_GE(whole, 1u);
      std::string expected;
      for (size_t i = 0; i < whole; ++i) expected += block;
      EXPECT_TRUE(file == expected) << "the blocks differ from the undisturbed run's";
    }
  }
}

}  // namespace
}  // namespace dados::e2e
