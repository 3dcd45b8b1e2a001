// dados-grafico end to end where things go wrong: results files as other editors save them,
// pictures aimed at the results file, a standard output that cannot be written, and memory that
// runs out at any point.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace dados::grafico {
namespace {

using e2e::ProgramSandbox;
using e2e::RunResult;

const std::string kVolmera = VOLMERA_BINARY;
const std::string kGrafico = GRAFICO_BINARY;

constexpr int kStatusFailed = 2;
constexpr int kUnloadable = 127;             // the shell's status when the program cannot start
constexpr int kBrokenPipeStatus = 128 + 13;  // SIGPIPE, as the harness reports a signal
const std::string kNoMemoryAtAll = "dados-grafico: no hay memoria\n";

// 3d6-11 and 2d6, written by the equal-dice program.
void writeTwoBlocks(ProgramSandbox& sandbox) {
  // Each roll takes three answers: dice, faces and modifier. The 0 where another dice count would
  // go and the final "n" close the dialogue.
  ASSERT_EQ(sandbox.run(kVolmera, "3\n6\n-11\n2\n6\n0\n0\nn").status, 0);
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement is not itself replaced. `from`
  // must not be empty, since an empty text is found at every position.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A script that runs dados-grafico with its arguments after the shell commands `before`.
std::string wrapped(ProgramSandbox& sandbox, const std::string& name, const std::string& before,
                    const std::string& after = "") {
  // With exec the program takes the shell's place, so the harness sees its own status or signal,
  // and limits set in `before` still hold. `before` must be empty or end in a way that lets exec
  // follow, such as "&&"; `after` is for redirections.
  return sandbox.writeScript(name, before + " exec '" + kGrafico + "' \"$@\"" + after);
}

// A limit of the address space too small to load the program at all.
bool unloadable(const RunResult& result) {
  // The shell also gives 127 for a command it cannot find, so the loader's message is required
  // too; otherwise a missing binary would pass for a limit that is too low.
  return result.status == kUnloadable &&
         result.err.find("error while loading shared libraries") != std::string::npos;
}

TEST(GraficoFiles, ResultsFilesAsOtherEditorsSaveThemAreReadWhole) {
  ProgramSandbox sandbox;
  writeTwoBlocks(sandbox);
  const std::string file = *sandbox.readFile("dados.txt");
  const RunResult plain = sandbox.run(kGrafico, "", {"dados.txt"});
  ASSERT_EQ(plain.status, 0);
  struct Case {
    std::string what;
    std::string bytes;
  };
  // In the second case a full copy of the results follows the mark, so reading on would add
  // tables. Its "\x1A" is a separate literal because the hex escape would otherwise swallow the
  // "ba" of "basura".
  const Case cases[] = {
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + file},
      {"bytes after the end-of-file mark", file + "\x1A" + "basura\r\n" + file},
      {"CR-only line ends", replacedAll(file, "\r\n", "\r")},
      {"LF-only line ends", replacedAll(file, "\r\n", "\n")},
      {"all three", "\xEF\xBB\xBF" + replacedAll(file, "\r\n", "\r") + "\x1A\r\nbasura"},
  };
  for (const Case& c : cases) {
    sandbox.writeFile("otro.txt", c.bytes);
    const RunResult result = sandbox.run(kGrafico, "", {"otro.txt"});
    EXPECT_EQ(result.status, 0) << c.what;
    EXPECT_EQ(result.err, "") << c.what;
    EXPECT_EQ(result.out, plain.out) << c.what;
  }
}

TEST(GraficoFiles, ThePictureNeverReplacesTheResultsFile) {
  ProgramSandbox sandbox;
  ASSERT_EQ(sandbox.run(kVolmera, "3\n6\n-11\n0\nn").status, 0);  // one block: one picture
  const std::string file = *sandbox.readFile("dados.txt");
  // A symbolic link's relative target is resolved from the link's own directory, whereas the hard
  // link below needs a full path to the existing file. Both lead to the results file under names
  // that a comparison of paths would not match.
  std::filesystem::create_symlink("dados.txt", sandbox.path("enlace.svg"));
  std::filesystem::create_hard_link(sandbox.path("dados.txt"), sandbox.path("duro.svg"));
  // Here the results arrive on standard input, which carries no name, so only the identity of the
  // open file can show that the picture would land on it.
  const std::string fromFile = wrapped(sandbox, "desde-archivo", "", " < dados.txt");
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string message;
  };
  const std::string read = "»: es el archivo de resultados que se lee\n";
  // The first two cases are refused for the name's ending, even when a roll is given and no
  // results file is read. In the last, neither the name read nor the name written is dados.txt.
  const Case cases[] = {
      {kGrafico,
       {"--svg", "./dados.txt"},
       "dados-grafico: el nombre del archivo SVG «./dados.txt» no acaba en .svg\n"
       "Pruebe «dados-grafico --help».\n"},
      {kGrafico,
       {"--svg", "dados.txt", "3d6"},
       "dados-grafico: el nombre del archivo SVG «dados.txt» no acaba en .svg\n"
       "Pruebe «dados-grafico --help».\n"},
      {kGrafico, {"--svg", "enlace.svg"}, "dados-grafico: no se escribe «enlace.svg" + read},
      {kGrafico, {"--svg", "duro.svg"}, "dados-grafico: no se escribe «duro.svg" + read},
      {fromFile, {"--svg", "duro.svg", "-"}, "dados-grafico: no se escribe «duro.svg" + read},
      {fromFile, {"--svg", "enlace.svg", "-"}, "dados-grafico: no se escribe «enlace.svg" + read},
      {kGrafico,
       {"--svg", "duro.svg", "enlace.svg"},
       "dados-grafico: no se escribe «duro.svg" + read},
  };
  for (const Case& c : cases) {
    const RunResult result = sandbox.run(c.program, "", c.args);
    EXPECT_EQ(result.status, kStatusFailed) << c.args[1];
    EXPECT_EQ(result.err, c.message);
    // The cases share one sandbox, so each must leave the file and both links as they were for the
    // next.
    EXPECT_EQ(sandbox.readFile("dados.txt"), file) << c.args[1];
    // Replacing the link would leave dados.txt intact and go unnoticed by the check above, hence
    // this one.
    EXPECT_TRUE(std::filesystem::is_symlink(sandbox.path("enlace.svg")));
    EXPECT_EQ(sandbox.readFile("duro.svg"), file);
  }
}

TEST(GraficoFiles, ALinkAtANumberedPictureIsReplacedAndItsTargetLeftAlone) {
  ProgramSandbox sandbox;
  writeTwoBlocks(sandbox);
  sandbox.writeFile("ajeno.txt", "no es mío\n");
  // Two blocks turn t.svg into t-1.svg and t-2.svg, so the link sits where the second picture
  // goes.
  std::filesystem::create_symlink("ajeno.txt", sandbox.path("t-2.svg"));
  const RunResult result = sandbox.run(kGrafico, "", {"--svg", "t.svg"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(sandbox.readFile("ajeno.txt"), "no es mío\n");
  EXPECT_FALSE(std::filesystem::is_symlink(sandbox.path("t-2.svg")));
  EXPECT_NE(sandbox.readFile("t-2.svg")->find("<title>2d6 (línea "), std::string::npos);
  // Nothing is left under a temporary name.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(sandbox.dir())) {
    const std::string name = entry.path().filename().string();
    // Matching ".svg" anywhere in the name also catches leftovers with something added after the
    // extension.
    if (name.find(".svg") != std::string::npos) names.push_back(name);
  }
  // Directory entries come in no particular order, so they are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"t-1.svg", "t-2.svg"}));
}

TEST(GraficoFaults, AStandardOutputThatCannotBeWrittenIsSaid) {
  ProgramSandbox sandbox;
  writeTwoBlocks(sandbox);
  // Writes to /dev/full fail for lack of space, while the next script starts the program with no
  // standard output open at all.
  const std::string full = wrapped(sandbox, "lleno", "", " > /dev/full");
  const std::string closed = wrapped(sandbox, "cerrado", "", " >&-");
  const std::string said = "dados-grafico: no se puede escribir en la salida estándar: ";
  // One run for each kind of output: a roll's table, the tables of dados.txt, the help, the
  // version and a chart.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"3d6"}, {}, {"--help"}, {"--version"}, {"--mas", "1000d6"}}) {
    const std::string what = args.empty() ? "dados.txt" : args[0];
    const RunResult toFull = sandbox.run(full, "", args);
    EXPECT_EQ(toFull.status, kStatusFailed) << what;
    EXPECT_EQ(toFull.err, said + "no queda espacio\n") << what;
    const RunResult toClosed = sandbox.run(closed, "", args);
    EXPECT_EQ(toClosed.status, kStatusFailed) << what;
    EXPECT_TRUE(toClosed.err.starts_with(said)) << what << ": " << toClosed.err;
    // The first line end is also the last character, so the message is exactly one line. Its
    // reason is left open for a closed output.
    EXPECT_EQ(toClosed.err.find('\n'), toClosed.err.size() - 1) << toClosed.err;
  }
  // A reader that stops early ends the program as it ends any filter (or, where the broken
  // pipe's signal is ignored, with the failed write said).
  const std::string piped = sandbox.writeScript(
      "tuberia", "{ '" + kGrafico + "' 8191d2; echo $? > estado; } | head -c 1 > /dev/null");
  // A pipeline's status is that of its last command, here head, so the script saves the program's
  // own in a file. The roll has 8192 totals, from 8191 to 16382, so there is much left to write
  // after the one byte head takes.
  const RunResult result = sandbox.run(piped, "");
  const std::string status = *sandbox.readFile("estado");
  if (status == std::to_string(kBrokenPipeStatus) + "\n") {
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_EQ(status, std::to_string(kStatusFailed) + "\n");
    EXPECT_EQ(result.err, said + "error de entrada o salida\n");
  }
}

// Every limit of the address space from too little to load the program to enough for the roll:
// the run gives its whole result, or status 2 and the roll named; never a signal.
TEST(GraficoLimits, AtEveryMemoryLimitARollIsChartedOrNamed) {
  constexpr int kFewest = 6000;  // kilobytes
  constexpr int kMost = 36000;
  constexpr int kStep = 1000;
  ProgramSandbox sandbox;
  // The first argument is the limit and shift removes it, leaving the rest for the program. The &&
  // keeps the program from running unlimited if ulimit fails.
  const std::string limited = wrapped(sandbox, "limitado", "ulimit -v \"$1\" && shift &&");
  for (const std::string roll : {"8191d2", "1000d6", "d8192"}) {
    for (const bool svg : {false, true}) {
      std::vector<std::string> args = {roll};
      if (svg) args.insert(args.begin(), {"--svg", "t.svg"});
      // The run without a limit is the reference: a limited run that reports success must match it
      // byte for byte.
      const RunResult whole = sandbox.run(kGrafico, "", args);
      ASSERT_EQ(whole.status, 0) << roll;
      const std::optional<std::string> picture = sandbox.readFile("t.svg");
      bool charted = false;
      for (int kilobytes = kFewest; kilobytes <= kMost; kilobytes += kStep) {
        SCOPED_TRACE(roll + (svg ? " --svg at " : " at ") + std::to_string(kilobytes) + " KB");
        // Any picture found after the run must come from that run, not from an earlier limit or
        // roll.
        std::filesystem::remove(sandbox.path("t.svg"));
        std::vector<std::string> limitedArgs = args;
        limitedArgs.insert(limitedArgs.begin(), std::to_string(kilobytes));
        const RunResult result = sandbox.run(limited, "", limitedArgs);
        if (unloadable(result)) continue;
        if (result.status == 0) {
          charted = true;
          EXPECT_EQ(result.err, "");
          EXPECT_EQ(result.out, whole.out);
          // Without --svg no picture may appear, even if the reference run found one left by the
          // previous roll.
          EXPECT_EQ(sandbox.readFile("t.svg"), svg ? picture : std::nullopt);
          continue;
        }
        EXPECT_EQ(result.status, kStatusFailed);
        // Two messages are accepted: the general one, which names nothing, and the one that names
        // the roll.
        if (result.err != kNoMemoryAtAll) {
          EXPECT_EQ(result.err, "dados-grafico: no hay memoria para contar " + roll + "\n");
        }
        // A failed run must leave nothing half done, neither part of a table nor a picture.
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(sandbox.readFile("t.svg"));
      }
      // Without this the test would pass even if the program failed or could not load at every
      // limit.
      EXPECT_TRUE(charted) << roll;
    }
  }
}

TEST(GraficoLimits, ABlockWithoutMemoryIsNamedAndTheOthersAreShown) {
  ProgramSandbox sandbox;
  // 3d6, 8191d2 and 2d6.
  ASSERT_EQ(sandbox.run(kVolmera, "3\n6\n0\n8191\n2\n0\n2\n6\n0\n0\nn").status, 0);
  const std::string file = *sandbox.readFile("dados.txt");
  const size_t dice = file.find("Dados:         8191 d 2");
  ASSERT_NE(dice, std::string::npos);
  const std::string named = "dados-grafico: «dados.txt», línea " +
                            std::to_string(std::count(file.begin(), file.begin() + dice, '\n')) +
                            ": no hay memoria para contar 8191d2\n";
  const std::string threeD6 = sandbox.run(kGrafico, "", {"3d6"}).out;
  const std::string twoD6 = sandbox.run(kGrafico, "", {"2d6"}).out;
  const std::string limited = wrapped(sandbox, "limitado", "ulimit -v \"$1\" && shift &&");
  bool seen = false;
  // The limit at which only the large block fails depends on the system, so a range is swept and
  // one hit is enough.
  for (int kilobytes = 6000; kilobytes <= 24000; kilobytes += 1000) {
    SCOPED_TRACE(kilobytes);
    const RunResult result = sandbox.run(limited, "", {std::to_string(kilobytes)});
    if (unloadable(result)) continue;
    EXPECT_TRUE(result.status == 0 || result.status == kStatusFailed) << result.status;
    // Runs that succeed or that also complain of something else are passed over; only a lone
    // message about the middle block counts.
    if (result.err != named) continue;
    seen = true;
    EXPECT_EQ(result.status, kStatusFailed);
    // The tables on either side must be complete and separated by one empty line, as if the middle
    // block were not in the file.
    EXPECT_EQ(result.out, threeD6 + "\n" + twoD6);
  }
  EXPECT_TRUE(seen) << "no limit ran out of memory in the large block alone";
}

TEST(GraficoLimits, ASixteenMegabyteFileIsReadInLessMemoryThanItsSize) {
  // 16 << 20 is 16,777,216 bytes, against 12,288,000 for the highest limit below, so holding the
  // whole file at once could not succeed.
  constexpr size_t kFileBytes = 16 << 20;
  constexpr int kLessThanTheFile = 12000;  // kilobytes
  ProgramSandbox sandbox;
  ASSERT_EQ(sandbox.run(kVolmera, "100\n6\n0\n0\nn").status, 0);
  const std::string block = *sandbox.readFile("dados.txt");
  std::string file;
  while (file.size() < kFileBytes) file += block;
  // Whole blocks were appended until the size was reached, so the file ends at the end of a block,
  // at or slightly past that size.
  sandbox.writeFile("dados.txt", file);
  const RunResult whole = sandbox.run(kGrafico, "");
  ASSERT_EQ(whole.status, 0);
  const std::string limited = wrapped(sandbox, "limitado", "ulimit -v \"$1\" && shift &&");
  for (const int kilobytes : {6000, 7000, 8000, 10000, kLessThanTheFile}) {
    SCOPED_TRACE(kilobytes);
    const RunResult result = sandbox.run(limited, "", {std::to_string(kilobytes)});
    if (unloadable(result)) continue;
    // Success is demanded only at the highest limit; lower ones may fail, provided they say so.
    if (kilobytes == kLessThanTheFile) {
      EXPECT_EQ(result.status, 0);
    }
    if (result.status == 0) {
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.out, whole.out);
      continue;
    }
    EXPECT_EQ(result.status, kStatusFailed);
    // Each message says what there was no memory for.
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_TRUE(line.starts_with("dados-grafico: ") &&
                  line.find("no hay memoria") != std::string::npos)
          << line;
    }
    EXPECT_NE(result.err, "");
    // The blocks are copies of one roll, so output that lacks some of the tables is still a
    // beginning of the full output; a table cut short and followed by another would not be.
    EXPECT_TRUE(whole.out.starts_with(result.out));
  }
}

}  // namespace
}  // namespace dados::grafico
