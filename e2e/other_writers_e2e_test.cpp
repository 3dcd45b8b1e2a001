// The results file under other processes, end to end: a second run in the same directory, a
// foreign writer appending meanwhile, the file replaced or turned into a pipe while a run has it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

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
std::string blocksAlone(const std::string& answers) {
  ProgramSandbox alone;
  const RunResult result = alone.run(kVolmera, answers + "0\rn");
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
