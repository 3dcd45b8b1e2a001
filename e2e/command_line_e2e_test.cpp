// The command line of both programs: --help and --version answer at once, every other argument
// is ignored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_run.h"

namespace dados::e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Program {
  std::string binary;
  std::string name;
  std::string threeD6Answers;  // one 3d6-11 calculation, then the end
};

// Both lines describe the same roll: volmera takes the number of dice and one face count, while
// tesquin takes a face count per die, hence three sixes. After -11, the 0 given as the next number
// of dice ends the run, and the last n declines deleting dados.txt, so a test can still read it.
const Program kPrograms[] = {
    {VOLMERA_BINARY, "volmera", "3\n6\n-11\n0\nn"},
    {TESQUIN_BINARY, "tesquin", "3\n6\n6\n6\n-11\n0\nn"},
};

// Columns of a UTF-8 line: every byte but a continuation byte starts a character.
size_t columnsOf(const std::string& line) {
  // In UTF-8 a continuation byte has 10 as its top bits, which the mask 0xC0 turns into 0x80. For
  // example, « is C2 AB: C2 gives C0 and counts, AB gives 80 and does not, so two bytes make one
  // column.
  size_t columns = 0;
  for (const unsigned char byte : line) columns += (byte & 0xC0) != 0x80;
  return columns;
}

TEST(CommandLine, HelpIsUtf8TextOnStdoutAndNothingElseHappens) {
  for (const Program& program : kPrograms) {
    ProgramSandbox sandbox;
    const RunResult result = sandbox.run(program.binary, "3\n6\n-11\n0\nn", {"--help"});
    EXPECT_EQ(result.status, 0) << program.name;
    EXPECT_EQ(result.err, "") << program.name;
    EXPECT_THAT(result.out, StartsWith("Uso: " + program.name + " [--help | --version]\n"));
    EXPECT_THAT(result.out, HasSubstr("«edit dados.txt»"));
    EXPECT_THAT(result.out, HasSubstr("| " + program.name + " > salida.txt\n"));
    EXPECT_THAT(result.out, HasSubstr("\nManual completo: man " + program.name + "\n"));
    EXPECT_EQ(result.out.find('\r'), std::string::npos) << program.name;
    size_t lineStart = 0;
    while (lineStart < result.out.size()) {
      const size_t lineEnd = result.out.find('\n', lineStart);
      const std::string line = result.out.substr(lineStart, lineEnd - lineStart);
      EXPECT_LE(columnsOf(line), 80u) << program.name << ": " << line;
      lineStart = lineEnd + 1;
    }
    // The file must be absent, not just empty: a run that opens dados.txt and adds no block leaves
    // an empty one behind.
    EXPECT_FALSE(sandbox.readFile("dados.txt").has_value()) << program.name;
    EXPECT_FALSE(sandbox.readFile("shell.log").has_value()) << program.name;
  }
}

TEST(CommandLine, VersionIsTheNameAndTheProjectsVersion) {
  for (const Program& program : kPrograms) {
    // The second list puts an unknown word before the option and --help after it, so the first
    // option recognised has to decide. The first element spells out its type because the loop
    // deduces the element type from it.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--version"}, {"foo", "--version", "--help"}}) {
      ProgramSandbox sandbox;
      const RunResult result = sandbox.run(program.binary, "", arguments);
      EXPECT_EQ(result.status, 0) << program.name;
      EXPECT_EQ(result.err, "") << program.name;
      EXPECT_EQ(result.out, program.name + " (dados) " DADOS_VERSION "\n");
      EXPECT_FALSE(sandbox.readFile("dados.txt").has_value()) << program.name;
    }
  }
}

// As other command-line tools: an answer that standard output does not take is an error, said on
// standard error.
TEST(CommandLine, AnAnswerThatCannotBeWrittenIsReportedWithStatusOne) {
  // /dev/full opens normally and fails writes with ENOSPC, while >&- starts the program with
  // descriptor 1 closed, so the two cases reach different messages.
  const struct {
    const char* redirection;  // of the program's standard output, in /bin/sh
    const char* message;
  } outputs[] = {
      {">/dev/full", "Disk full"},
      {">&-", "Path/File access error"},
  };
  for (const Program& program : kPrograms) {
    for (const char* option : {"--help", "--version"}) {
      for (const auto& output : outputs) {
        ProgramSandbox sandbox;
        // After -c and the command, sh assigns the next arguments to $0 and $1, so the path and
        // the option need no quoting of their own. With exec the program replaces the shell, and
        // the status is the program's own.
        const std::string command = std::string("exec \"$0\" \"$1\" ") + output.redirection;
        const RunResult result =
            sandbox.run("/bin/sh", "", {"-c", command, program.binary, option});
        const std::string where = program.name + " " + option + " " + output.redirection;
        EXPECT_EQ(result.status, 1) << where;
        EXPECT_EQ(result.err, program.name + ": no se puede escribir en la salida estándar: " +
                                  output.message + "\n")
            << where;
      }
    }
  }
}

TEST(CommandLine, AnyOtherArgumentIsIgnored) {
  for (const Program& program : kPrograms) {
    // Each run gets its own sandbox, because a second run in the same directory would append to
    // the first one's dados.txt.
    ProgramSandbox plain;
    const RunResult withoutArguments = plain.run(program.binary, program.threeD6Answers);
    ProgramSandbox withFoo;
    const RunResult withArguments =
        withFoo.run(program.binary, program.threeD6Answers, {"foo", "-h", "--"});
    EXPECT_EQ(withArguments.status, 0) << program.name;
    // Without this, two runs that both stopped early with the same output would pass the
    // comparison below.
    EXPECT_THAT(withoutArguments.out, HasSubstr("Procesando tiradas..."));
    EXPECT_EQ(withArguments.out, withoutArguments.out) << program.name;
    EXPECT_EQ(withFoo.readFile("dados.txt"), plain.readFile("dados.txt")) << program.name;
    // Two missing files would also compare equal above; the table heading proves that a block was
    // written.
    EXPECT_THAT(withFoo.readFile("dados.txt").value_or(""), HasSubstr("Suma | % = | %>="));
  }
}

}  // namespace
}  // namespace dados::e2e
