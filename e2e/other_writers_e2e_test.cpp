// The results file under other processes, end to end: a second run in the same directory, a tool
// that locks the file, a foreign writer appending meanwhile, the file replaced, cut, turned into a
// link or a pipe while a run has it, two runs sharing a device.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "e2e/program_run.h"
#include "e2e/transcript.h"

namespace dados::e2e {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

const std::string kVolmera = VOLMERA_BINARY;
const std::string kTesquin = TESQUIN_BINARY;

const std::string kAdded =
    "** Resultados a\xA4"
    "adidos al archivo **";

// Answers of one block of 10d6 (51 rows, about 1.3 KB: more than two buffers) and its bytes.
const std::string kTenD6 = "10\r6\r0\r";

// What a run of these answers alone writes to a fresh file.
std::string blocksAlone(const std::string& answers, const std::string& program = kVolmera) {
  ProgramSandbox alone;
  const RunResult result = alone.run(program, answers + "0\rn");
  EXPECT_EQ(result.status, 0);
  return alone.readFile("dados.txt").value_or("");
}

TEST(OtherRuns, ASecondRunIsRefusedAtItsStartAndTheFirstKeepsItsBlocks) {
  for (const std::string& second : {kVolmera, kTesquin}) {
    ProgramSandbox sandbox;
    sandbox.writeFile("dados.txt", "bloque anterior\r\n");
    auto first = sandbox.start(kVolmera);
    first->write(kTenD6);
    ASSERT_TRUE(first->waitForOutput(kAdded));

    const RunResult refused = sandbox.run(second, "1\r2\r0\r0\rn");
    const std::string module = second == kVolmera ? "volmera " : "tesquin ";
    EXPECT_EQ(refused.status, 255);
    EXPECT_EQ(maskAddresses(refused.out), reportLine("Permission denied", module));
    EXPECT_EQ(refused.err, "Otro programa (proceso " + std::to_string(first->pid()) +
                               ") tiene abierto dados.txt.\n");

    first->write("0\rn");
    EXPECT_EQ(first->finish().status, 0);
    EXPECT_EQ(sandbox.readFile("dados.txt"), "bloque anterior\r\n" + blocksAlone(kTenD6));
  }
}

TEST(OtherRuns, OneAfterTheOtherBothAppend) {
  ProgramSandbox sandbox;
  auto first = sandbox.start(kVolmera);
  first->write(kTenD6 + "0\rn");
  ASSERT_EQ(first->finish().status, 0);
  EXPECT_EQ(sandbox.run(kVolmera, kTenD6 + "0\rn").status, 0);
  const std::string block = blocksAlone(kTenD6);
  EXPECT_EQ(sandbox.readFile("dados.txt"), block + block);
}

// A shell loop appends numbered lines while a run writes five blocks: every line and every byte of
// every block are in the file.
TEST(OtherWriters, AForeignAppenderLosesNothingAndNeitherDoesTheRun) {
  constexpr int kLines = 300;
  ProgramSandbox sandbox;
  const std::string appender = sandbox.writeScript(
      "appender", "i=1; while [ $i -le " + std::to_string(kLines) +
                      " ]; do echo \"linea $i\" >> dados.txt; i=$((i+1)); done");
  std::string answers;
  for (int block = 0; block < 5; ++block) answers += kTenD6;

  auto run = sandbox.start(kVolmera);
  auto loop = sandbox.start(appender);
  run->write(answers);
  ASSERT_TRUE(run->waitForOutput(kAdded, 5));
  ASSERT_EQ(loop->finish().status, 0);
  run->write("0\rn");
  ASSERT_EQ(run->finish().status, 0);

  const std::string file = *sandbox.readFile("dados.txt");
  for (int line = 1; line <= kLines; ++line) {
    const std::string text = "linea " + std::to_string(line) + "\n";
    EXPECT_NE(file.find(text), std::string::npos) << text;
  }
  const std::string withoutForeignLines =
      std::regex_replace(file, std::regex("linea [0-9]+\n"), "");
  EXPECT_EQ(withoutForeignLines, blocksAlone(answers));
}

// An editor saves by writing a new file and renaming it over the old one: the blocks that follow go
// to the new file, whole, and the old file keeps the first block, whole.
TEST(OtherWriters, AFileReplacedByARenameGetsTheLaterBlocks) {
  ProgramSandbox sandbox;
  auto run = sandbox.start(kVolmera);
  run->write(kTenD6);
  ASSERT_TRUE(run->waitForOutput(kAdded));
  // The old file stays reachable as viejo.txt.
  ASSERT_EQ(::link(sandbox.path("dados.txt").c_str(), sandbox.path("viejo.txt").c_str()), 0);
  sandbox.writeFile("nuevo.tmp", "guardado por el editor\r\n");
  ASSERT_EQ(std::rename(sandbox.path("nuevo.tmp").c_str(), sandbox.path("dados.txt").c_str()), 0);
  run->write(kTenD6 + kTenD6 + "0\rn");
  ASSERT_EQ(run->finish().status, 0);

  const std::string block = blocksAlone(kTenD6);
  EXPECT_EQ(sandbox.readFile("viejo.txt"), block);
  EXPECT_EQ(sandbox.readFile("dados.txt"), "guardado por el editor\r\n" + block + block);
}

// The file removed or cut by another program after a block: the later blocks go whole to the file
// as it is then (created again when removed), no part of a block before them.
TEST(OtherWriters, AFileRemovedOrCutAfterABlockGetsTheLaterBlocksWhole) {
  const std::string block = blocksAlone(kTenD6);
  const struct {
    const char* what;
    void (*change)(const ProgramSandbox&);
    size_t kept;  // bytes of the first block that the change left
  } cases[] = {
      {"removed", [](const ProgramSandbox& s) { std::filesystem::remove(s.path("dados.txt")); }, 0},
      {"cut to nothing",
       [](const ProgramSandbox& s) { ASSERT_EQ(::truncate(s.path("dados.txt").c_str(), 0), 0); },
       0},
      {"cut to 100 bytes",
       [](const ProgramSandbox& s) { ASSERT_EQ(::truncate(s.path("dados.txt").c_str(), 100), 0); },
       100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramSandbox sandbox;
    auto run = sandbox.start(kVolmera);
    run->write(kTenD6);
    ASSERT_TRUE(run->waitForOutput(kAdded));
    c.change(sandbox);
    run->write(kTenD6 + kTenD6 + "0\rn");
    ASSERT_EQ(run->finish().status, 0);
    EXPECT_EQ(sandbox.readFile("dados.txt"), block.substr(0, c.kept) + block + block);
  }
}

// Another program appends a line every 2 ms while a run writes six blocks of more than 1 KiB:
// every block lies in the file in one piece, and every line is there, in order, whole.
TEST(OtherWriters, AForeignAppenderEvery2MsTearsNoBlock) {
  const struct {
    const std::string& program;
    std::string answers;  // one block
  } cases[] = {{kVolmera, kTenD6}, {kTesquin, "4\r20\r20\r-20\r20\r0\r"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string block = blocksAlone(c.answers, c.program);
    ASSERT_GT(block.size(), 1024u);
    ProgramSandbox sandbox;
    const std::string appender = sandbox.writeScript(
        "appender",
        "i=1; while [ ! -e parar ]; do echo \"linea $i\" >> dados.txt; i=$((i+1)); sleep 0.002; "
        "done");
    auto loop = sandbox.start(appender);
    ASSERT_TRUE(sandbox.waitForFileContent("dados.txt"));
    auto run = sandbox.start(c.program);
    for (int written = 1; written <= 6; ++written) {
      run->write(c.answers);
      ASSERT_TRUE(run->waitForOutput(kAdded, written));
    }
    run->write("0\rn");
    ASSERT_EQ(run->finish().status, 0);
    sandbox.writeFile("parar", "");
    ASSERT_EQ(loop->finish().status, 0);

    std::string foreign = *sandbox.readFile("dados.txt");
    EXPECT_EQ(occurrences(foreign, block), 6u);
    for (size_t at = foreign.find(block); at != std::string::npos; at = foreign.find(block)) {
      foreign.erase(at, block.size());
    }
    std::string lines;
    for (int line = 1; lines.size() < foreign.size(); ++line) {
      lines += "linea " + std::to_string(line) + "\n";
    }
    EXPECT_EQ(foreign, lines);
  }
}

// The file replaced by a copy after a block, and a second run starting on the copy: the first
// run's next block finds the new file locked, waits a moment, and stops with "Permission denied",
// naming the second run; that block was never called added, and every block that was is in the
// file.
TEST(OtherRuns, ARunWhoseReplacedFileAnotherRunHoldsStopsWithoutLosingAnAddedBlock) {
  ProgramSandbox sandbox;
  auto first = sandbox.start(kVolmera);
  first->write(kTenD6);
  ASSERT_TRUE(first->waitForOutput(kAdded));
  const std::string block = *sandbox.readFile("dados.txt");
  ASSERT_EQ(::link(sandbox.path("dados.txt").c_str(), sandbox.path("viejo.txt").c_str()), 0);
  sandbox.writeFile("copia.tmp", block);
  ASSERT_EQ(std::rename(sandbox.path("copia.tmp").c_str(), sandbox.path("dados.txt").c_str()), 0);
  auto second = sandbox.start(kVolmera);
  ASSERT_TRUE(second->waitForOutput("\xA8N\xA7 de dados? ", 2));  // the file open and locked

  first->write(kTenD6);
  const RunResult refused = first->finish();
  EXPECT_EQ(refused.status, 255);
  EXPECT_THAT(maskAddresses(refused.out), EndsWith(reportLine("Permission denied", "volmera ")));
  EXPECT_EQ(occurrences(refused.out, kAdded), 1u);
  EXPECT_EQ(refused.err, "Otro programa (proceso " + std::to_string(second->pid()) +
                             ") tiene abierto dados.txt.\n");
  EXPECT_EQ(sandbox.readFile("viejo.txt"), block);
  EXPECT_EQ(sandbox.readFile("dados.txt"), block);

  second->write("1\r2\r0\r0\rn");
  EXPECT_EQ(second->finish().status, 0);
  EXPECT_EQ(sandbox.readFile("dados.txt"), block + blocksAlone("1\r2\r0\r"));
}

// A file that ends in an end-of-file mark, and a line another program appends after the run has
// found the mark: the block follows the line and the line is kept.
TEST(OtherWriters, ALineAppendedAfterTheMarkDuringTheRunIsKept) {
  for (const std::string& appended : {std::string("NOTA\n"), std::string(280, 'n') + "\n"}) {
    SCOPED_TRACE(appended.size());
    ProgramSandbox sandbox;
    sandbox.writeFile("dados.txt", "previo\r\n\x1A");
    auto run = sandbox.start(kVolmera);
    ASSERT_TRUE(run->waitForOutput("\xA8N\xA7 de dados? ", 2));
    { std::ofstream(sandbox.path("dados.txt"), std::ios::binary | std::ios::app) << appended; }
    run->write(kTenD6 + "0\rn");
    ASSERT_EQ(run->finish().status, 0);
    EXPECT_EQ(sandbox.readFile("dados.txt"), "previo\r\n\x1A" + appended + blocksAlone(kTenD6));
  }
}

// Without another writer the block goes over the mark.
TEST(OtherWriters, WithNoOtherWriterTheBlockGoesOverTheMark) {
  ProgramSandbox sandbox;
  sandbox.writeFile("dados.txt", "previo\r\n\x1A" + std::string(40, 'x'));
  ASSERT_EQ(sandbox.run(kVolmera, kTenD6 + "0\rn").status, 0);
  EXPECT_EQ(sandbox.readFile("dados.txt"), "previo\r\n" + blocksAlone(kTenD6));
}

// A tool that locks the file with flock keeps the run out as a second run does.
TEST(OtherRuns, AProcessHoldingAnFlockLockRefusesTheRun) {
  ProgramSandbox sandbox;
  sandbox.writeFile("dados.txt", "bloque anterior\r\n");
  const int fd = ::open(sandbox.path("dados.txt").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const RunResult refused = sandbox.run(kTesquin, "1\r6\r0\r0\rn");
  ::close(fd);
  EXPECT_EQ(refused.status, 255);
  EXPECT_EQ(maskAddresses(refused.out), reportLine("Permission denied", "tesquin "));
  EXPECT_EQ(refused.err, "Otro programa (proceso " + std::to_string(::getpid()) +
                             ") tiene abierto dados.txt.\n");
  EXPECT_EQ(sandbox.readFile("dados.txt"), "bloque anterior\r\n");
}

// Two runs at once in two directories whose dados.txt is a link to /dev/null: the device is not
// locked, and both end normally.
TEST(OtherRuns, TwoRunsOnTheSameDeviceBothEndNormally) {
  ProgramSandbox here;
  ProgramSandbox there;
  std::filesystem::create_symlink("/dev/null", here.path("dados.txt"));
  std::filesystem::create_symlink("/dev/null", there.path("dados.txt"));
  here.setEnv("COMSPEC", "/bin/true");
  there.setEnv("COMSPEC", "/bin/true");
  auto first = here.start(kVolmera);
  first->write(kTenD6);
  ASSERT_TRUE(first->waitForOutput(kAdded));
  const RunResult second = there.run(kTesquin, "1\r6\r0\r0\rn");
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.err, "");
  first->write(kTenD6 + "0\rn");
  const RunResult firstResult = first->finish();
  EXPECT_EQ(firstResult.status, 0);
  EXPECT_EQ(occurrences(firstResult.out, kAdded), 2u);
}

// A symbolic link put in place of dados.txt during a run (a scratch directory where anyone may
// write): the run does not follow it; it stops with "Path/File access error", the link's target
// unchanged and the first block kept where it was written.
TEST(OtherWriters, ALinkPutInPlaceOfTheFileDuringTheRunIsNotFollowed) {
  ProgramSandbox sandbox;
  sandbox.writeFile("ajeno.txt", "de otro usuario\n");
  auto run = sandbox.start(kVolmera);
  run->write(kTenD6);
  ASSERT_TRUE(run->waitForOutput(kAdded));
  ASSERT_EQ(::link(sandbox.path("dados.txt").c_str(), sandbox.path("viejo.txt").c_str()), 0);
  std::filesystem::create_symlink(sandbox.path("ajeno.txt"), sandbox.path("enlace"));
  ASSERT_EQ(std::rename(sandbox.path("enlace").c_str(), sandbox.path("dados.txt").c_str()), 0);
  run->write(kTenD6 + "0\rn");
  const RunResult result = run->finish();
  EXPECT_EQ(result.status, 255);
  EXPECT_THAT(maskAddresses(result.out),
              EndsWith(reportLine("Path/File access error", "volmera ")));
  EXPECT_EQ(occurrences(result.out, kAdded), 1u);
  EXPECT_EQ(sandbox.readFile("ajeno.txt"), "de otro usuario\n");
  EXPECT_EQ(sandbox.readFile("viejo.txt"), blocksAlone(kTenD6));
}

// A pipe that nobody reads: the writing run blocks on it and still ends at once on SIGTERM.
TEST(OtherWriters, TerminationEndsARunBlockedOnAPipeWithNoReader) {
  ProgramSandbox sandbox;
  ASSERT_EQ(::mkfifo(sandbox.path("dados.txt").c_str(), 0644), 0);
  auto run = sandbox.start(kVolmera);
  // 8000 rows: far more than the pipe holds.
  run->write("1\r8000\r0\r");
  ASSERT_TRUE(
      run->waitForOutput("\xA8"
                         "Constante a sumar? "));
  usleep(200000);  // lets the run reach the blocking write; it ends either way
  run->signal(SIGTERM);
  const bool ended = run->endsWithin(3);
  if (!ended) run->signal(SIGKILL);
  EXPECT_TRUE(ended);
  EXPECT_EQ(run->finish().status, 128 + SIGTERM);
}

}  // namespace
}  // namespace dados::e2e
