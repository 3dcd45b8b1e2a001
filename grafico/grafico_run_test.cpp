/*
 * Runs runGrafico from argument list to exit status against a FakeSystem, then checks the status,
 * the text on both outputs and the pictures written. A test first puts files, links and errors
 * into the fake, and after the run reads what the fake has recorded. The TerminalInfo passed in
 * chooses between the plain table and the chart, and the CountRoll parameter lets a test replace
 * the counting by a function that fails or watches. The last two tests repeat a run with its nth
 * system call failing, for one n after another. Messages are mostly compared in full, so a change
 * of wording in the program has to be made here too.
 */
#include "grafico/grafico_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>

#include "grafico/fake_system.h"

namespace dados::grafico {
namespace {

// Two blocks as the programs write them: 2d2 (lines 1 .. 11) and d2-d2 with K = 1 (from 12).
const std::string kTwoBlocks =
    "------------------------\r\nDados:         2 d 2 \r\n------------------------\r\n\r\n"
    "Suma | % = | %>=\r\n-----+-----+-----\r\n   2 |  25 | 100\r\n   3 |  50 |  75\r\n"
    "   4 |  25 |  25\r\n\r\n\r\n"
    "------------------------\r\nDados:         2 \r\n------------------------\r\n\r\n"
    " d2              1 a   2\r\n-d2             -2 a  -1\r\n\r\n"
    "Constante a sumar:           1 \r\n\r\nSuma | % = | %>=\r\n-----+-----+-----\r\n"
    "   0 |  25 | 100\r\n   1 |  50 |  75\r\n   2 |  25 |  25\r\n\r\n\r\n";

// Columns: total, chance of exactly it, of it or more, of it or less. For 3, two of the four
// outcomes give 0.5, and adding the 0.25 of either neighbour gives 0.75 both ways. The run counts
// the roll anew, so these figures do not come from the percentages in the file.
const std::string k2d2Table = "# 2d2\n2\t0.25\t1\t0.25\n3\t0.5\t0.75\t0.75\n4\t0.25\t0.25\t1\n";
// The constant shifts the totals: 1-2+1 = 0 is the lowest and 2-1+1 = 2 the highest, with two ways
// to reach 1.
const std::string kListTable =
    "# d2-d2+1\n0\t0.25\t1\t0.25\n1\t0.5\t0.75\t0.75\n2\t0.25\t0.25\t1\n";

// GoogleTest builds a new fixture for each test, so system_ starts fresh there. Within a test it
// keeps its output from one run to the next, which is why tests clear out or err, or make a
// FakeSystem of their own.
class GraficoRunTest : public ::testing::Test {
 protected:
  int run(std::vector<std::string> args) { return runGrafico(args, system_, pipe_); }

  FakeSystem system_;
  // Not a terminal: without --svg or --grafico the run writes plain tables, which do not use the
  // width and height.
  TerminalInfo pipe_{false, Charset::kUtf8, 80, 24};
  TerminalInfo terminal_{true, Charset::kUtf8, 80, 24};
};

TEST_F(GraficoRunTest, EveryBlockOfTheResultsFileInTurn) {
  system_.files["dados.txt"] = kTwoBlocks;
  EXPECT_EQ(run({}), kStatusDone);
  // The lone newline is the blank line that goes before a block once another has been shown. That
  // memory belongs to one run, so the second run below does not begin with it.
  EXPECT_EQ(system_.out, k2d2Table + "\n" + kListTable);
  EXPECT_EQ(system_.err, "");
  EXPECT_TRUE(system_.written.empty());

  system_.out.clear();
  system_.standardInput = kTwoBlocks;
  EXPECT_EQ(run({"-"}), kStatusDone);
  EXPECT_EQ(system_.out, k2d2Table + "\n" + kListTable);
}

TEST_F(GraficoRunTest, ADamagedBlockIsNamedAndSkipped) {
  std::string damaged = kTwoBlocks;
  // Both texts are 20 characters long, so only the number of faces changes and the line numbers
  // stay as they were.
  damaged.replace(damaged.find("Dados:         2 d 2"), 20, "Dados:         2 d x");
  system_.files["dados.txt"] = damaged;
  EXPECT_EQ(run({"dados.txt"}), kStatusSkipped);
  // No blank line comes first: a skipped block does not count as shown.
  EXPECT_EQ(system_.out, kListTable);
  EXPECT_EQ(system_.err,
            "dados-grafico: «dados.txt», línea 2: se omite el bloque de la línea 1: el número de "
            "caras no es un número de 1 en adelante\n");
  EXPECT_TRUE(system_.written.empty());
}

TEST_F(GraficoRunTest, AFileThatCannotBeRead) {
  struct Case {
    std::vector<std::string> args;
    FileError error;
    std::string message;
  };
  // The first two names do not exist but contain a dot, so they are opened as files and not
  // refused as bad rolls. "x", "d" and "e" have neither dot nor slash, and reach the opening only
  // because the system says that they exist.
  const Case cases[] = {
      {{}, FileError::kNotFound, "dados-grafico: no se puede leer «dados.txt»: no existe\n"},
      {{"otro.txt"},
       FileError::kNotFound,
       "dados-grafico: no se puede leer «otro.txt»: no existe\n"},
      {{"x"},
       FileError::kPermissionDenied,
       "dados-grafico: no se puede leer «x»: permiso denegado\n"},
      {{"d"}, FileError::kIsDirectory, "dados-grafico: no se puede leer «d»: es un directorio\n"},
      {{"e"},
       FileError::kOther,
       "dados-grafico: no se puede leer «e»: error de entrada o salida\n"},
      {{"-"},
       FileError::kOther,
       "dados-grafico: no se puede leer la entrada estándar: error de entrada o salida\n"},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    // The condition also guards args[0]: the case with no arguments is a kNotFound one.
    if (c.error != FileError::kNotFound) system.readErrors[c.args[0]] = c.error;
    system.standardInputError = c.error;
    EXPECT_EQ(runGrafico(c.args, system, pipe_), kStatusFailed);
    EXPECT_EQ(system.err, c.message);
    EXPECT_EQ(system.out, "");
  }
}

TEST_F(GraficoRunTest, AFileWithoutBlocksShowsNothing) {
  system_.files["vacio.txt"] = "\r\n";
  // The message is only a notice: it is reported with kStatusDone, which leaves the status at 0.
  EXPECT_EQ(run({"vacio.txt"}), kStatusDone);
  EXPECT_EQ(system_.err, "dados-grafico: «vacio.txt» no tiene ningún bloque de resultados\n");
  EXPECT_EQ(system_.out, "");
}

TEST_F(GraficoRunTest, ARollOnTheCommandLine) {
  EXPECT_EQ(run({"2d2"}), kStatusDone);
  EXPECT_EQ(system_.out, k2d2Table);
  // A file of that name is read instead.
  system_.out.clear();
  system_.files["2d2"] = kTwoBlocks;
  // Whether the path exists is asked before the argument is parsed as a roll, so the file wins.
  EXPECT_EQ(run({"2d2"}), kStatusDone);
  EXPECT_EQ(system_.out, k2d2Table + "\n" + kListTable);
}

TEST_F(GraficoRunTest, BadRollsAndCommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Three stages refuse these. The first three do not parse as rolls; the next two parse but break
  // a limit, as 9000d6 with its totals from 9000 to 54000, 45001 in all; the last fails in the
  // command line, and only there is the hint about --help added.
  const Case cases[] = {
      {{"3d"},
       "dados-grafico: «3d» no es un archivo ni una tirada (falta el número de caras tras la «d» "
       "de la posición 2)\n"},
      {{"d0"},
       "dados-grafico: «d0» no es un archivo ni una tirada (un dado necesita al menos una "
       "cara)\n"},
      {{"2x6"},
       "dados-grafico: «2x6» no es un archivo ni una tirada (no se esperaba «x» en la "
       "posición 2)\n"},
      {{"9000d6"},
       "dados-grafico: la tirada 9000d6 no se puede contar: la tirada tiene 45001 "
       "totales posibles; como mucho 8192\n"},
      {{"3d6+40000"},
       "dados-grafico: la tirada 3d6+40000 no se puede contar: la constante 40000 "
       "no está entre -32768 y 32767\n"},
      {{"--svg"},
       "dados-grafico: falta el nombre del archivo SVG tras --svg\n"
       "Pruebe «dados-grafico --help».\n"},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    EXPECT_EQ(runGrafico(c.args, system, pipe_), kStatusFailed);
    EXPECT_EQ(system.err, c.message);
    EXPECT_EQ(system.out, "");
  }
}

TEST_F(GraficoRunTest, HelpAndVersion) {
  EXPECT_EQ(run({"--help"}), kStatusDone);
  EXPECT_TRUE(system_.out.starts_with("Uso: dados-grafico [OPCIÓN]... [ARCHIVO | TIRADA]\n"));
  system_.out.clear();
  EXPECT_EQ(run({"--version"}), kStatusDone);
  EXPECT_EQ(system_.out, "dados-grafico (dados) " DADOS_VERSION "\n");
}

TEST_F(GraficoRunTest, OnATerminalTheChart) {
  system_.files["dados.txt"] = kTwoBlocks;
  // The option overrides the terminal's UTF-8, hence "linea" without its accent and "-" where the
  // SVG title has "·".
  EXPECT_EQ(runGrafico({"--ascii"}, system_, terminal_), kStatusDone);
  EXPECT_TRUE(system_.out.starts_with("2d2 (linea 1) - % de cada total\n2 |"));
  // The first newline ends the last line of the first chart; the second is the blank line between
  // charts.
  EXPECT_NE(system_.out.find("\n\nd2-d2+1 (linea 12) - % de cada total\n0 |"), std::string::npos);
  EXPECT_EQ(system_.err, "");
}

TEST_F(GraficoRunTest, SvgFilesNumberedPerBlock) {
  system_.files["dados.txt"] = kTwoBlocks;
  EXPECT_EQ(run({"--svg", "t.svg"}), kStatusDone);
  ASSERT_EQ(system_.written.size(), 2u);
  // The first picture is held back until a second block turns up, and only then gets its number;
  // it is still written before the second.
  EXPECT_EQ(system_.written[0].first, "t-1.svg");
  EXPECT_NE(system_.written[0].second.find("<title>2d2 (línea 1) · % de cada total</title>"),
            std::string::npos);
  EXPECT_EQ(system_.written[1].first, "t-2.svg");
  EXPECT_EQ(system_.out, "");

  FakeSystem single;
  EXPECT_EQ(runGrafico({"--svg=u.svg", "--mas", "3d6"}, single, pipe_), kStatusDone);
  ASSERT_EQ(single.written.size(), 1u);
  // A roll is a single picture, so it takes the name as given, without a number.
  EXPECT_EQ(single.written[0].first, "u.svg");
  EXPECT_NE(single.written[0].second.find("3d6 · % de ese total o más"), std::string::npos);
}

TEST_F(GraficoRunTest, TheResultsFileIsNeverTheSvgFile) {
  // The file read is r-1.svg: as a numbered name of its own, under another spelling, through a
  // link, and as standard input.
  struct Case {
    std::vector<std::string> args;
    std::string refused;
  };
  // With r.svg the picture refused is that of the first block, with enlace.svg that of the second,
  // so both the picture held back and one written at once are covered.
  const Case cases[] = {
      {{"--svg", "r.svg", "r-1.svg"}, "r-1.svg"},
      {{"--svg", "./r.svg", "r-1.svg"}, "./r-1.svg"},
      {{"--svg", "enlace.svg", "r-1.svg"}, "enlace-2.svg"},
      {{"--svg", "enlace.svg", "-"}, "enlace-2.svg"},
      {{"--svg", "r.svg", "-"}, "r-1.svg"},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.files["r-1.svg"] = kTwoBlocks;
    // These settings make other names, and standard input, lead to the file being read. The run
    // compares identities, not spellings, so a check on the path text alone would miss them.
    system.links["./r-1.svg"] = "r-1.svg";
    system.links["enlace-2.svg"] = "r-1.svg";
    system.standardInputFile = "r-1.svg";
    EXPECT_EQ(runGrafico(c.args, system, pipe_), kStatusFailed) << c.refused;
    EXPECT_EQ(system.err, "dados-grafico: no se escribe «" + c.refused +
                              "»: es el archivo de resultados que se lee\n");
    EXPECT_EQ(system.files["r-1.svg"], kTwoBlocks);
    // The other block's picture is written.
    EXPECT_EQ(system.written.size(), 1u) << c.refused;
  }
}

TEST_F(GraficoRunTest, AnSvgNameMustEndInSvg) {
  system_.files["dados.txt"] = kTwoBlocks;
  // The second list matters most: with a roll no results file is open, so the identity check has
  // nothing to compare, and only the rule on the ending keeps dados.txt from being replaced.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--svg", "dados.txt"}, {"--svg", "dados.txt", "3d6"}}) {
    system_.err.clear();
    EXPECT_EQ(run(args), kStatusFailed);
    EXPECT_EQ(system_.err,
              "dados-grafico: el nombre del archivo SVG «dados.txt» no acaba en .svg\n"
              "Pruebe «dados-grafico --help».\n");
  }
  EXPECT_TRUE(system_.written.empty());
  EXPECT_EQ(system_.files["dados.txt"], kTwoBlocks);
}

TEST_F(GraficoRunTest, SvgNumbersCountTheBlocksOnly) {
  // A note between the blocks is named and skipped, but the second block is still number 2.
  system_.files["dados.txt"] = "nota\r\n\r\n" + kTwoBlocks + "otra nota\r\n" + kTwoBlocks;
  // The notes are reported like damaged blocks, hence the status, but they are not marked as
  // blocks and so take no number.
  EXPECT_EQ(run({"--svg", "t.svg"}), kStatusSkipped);
  ASSERT_EQ(system_.written.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(system_.written[i].first, "t-" + std::to_string(i + 1) + ".svg");
  }
  EXPECT_NE(system_.written[1].second.find("d2-d2+1 (línea 14)"), std::string::npos);
  // One block and text around it: the name itself.
  FakeSystem single;
  // The cut falls at the first run of three line ends, which closes the first block, so one block
  // is left after the note.
  single.files["dados.txt"] =
      "nota\r\n\r\n" + kTwoBlocks.substr(0, kTwoBlocks.find("\r\n\r\n\r\n"));
  EXPECT_EQ(runGrafico({"--svg", "u.svg"}, single, pipe_), kStatusSkipped);
  ASSERT_EQ(single.written.size(), 1u);
  EXPECT_EQ(single.written[0].first, "u.svg");
}

// The system of the run under way, for the counting functions below, which take no context.
FakeSystem* countingSystem = nullptr;
// Shared by the whole program, so a test must clear it before its run.
std::vector<std::string> lastWordsSeen;

// Notes the last words in force at the moment of counting, then counts as usual. CountRoll is a
// plain function pointer and cannot capture, so countingSystem must point to the run's system
// beforehand.
Distribution countWatchingLastWords(const Roll& roll) {
  lastWordsSeen.push_back(countingSystem->lastWords);
  return distributionOf(roll);
}

// Fails by the first term alone: 2d2 and d2-d2+1 both start with two-faced dice and run out, while
// d6 is counted.
Distribution countOrRunOut(const Roll& roll) {
  if (roll.terms[0].faces == 2) throw std::bad_alloc();
  return distributionOf(roll);
}

TEST_F(GraficoRunTest, ARollWithoutMemoryToCountIt) {
  system_.files["dados.txt"] = kTwoBlocks;
  // A lambda without captures converts to the function pointer that CountRoll is.
  const CountRoll failing = [](const Roll&) -> Distribution { throw std::bad_alloc(); };
  EXPECT_EQ(runGrafico({}, system_, pipe_, failing), kStatusFailed);
  EXPECT_EQ(system_.err,
            "dados-grafico: «dados.txt», línea 1: no hay memoria para contar 2d2\n"
            "dados-grafico: «dados.txt», línea 12: no hay memoria para contar d2-d2+1\n");
  EXPECT_EQ(system_.out, "");

  // The other blocks are still shown.
  FakeSystem some;
  some.files["dados.txt"] = kTwoBlocks +
                            "------------------------\r\nDados:         1 d 6 \r\n"
                            "------------------------\r\n\r\nSuma | % = | %>=\r\n"
                            "-----+-----+-----\r\n   1 |  17 | 100\r\n   2 |  17 |  83\r\n"
                            "   3 |  17 |  67\r\n   4 |  17 |  50\r\n   5 |  17 |  33\r\n"
                            "   6 |  17 |  17\r\n";
  EXPECT_EQ(runGrafico({}, some, pipe_, countOrRunOut), kStatusFailed);
  // The table begins the output, with no blank line, because the two blocks that failed showed
  // nothing. The 0.166667 is a counted 1/6, not the rounded 17 of the file.
  EXPECT_TRUE(some.out.starts_with("# d6\n1\t0.166667\t1\t0.166667\n")) << some.out;
}

// The limit is 1 << 20 = 1048576 bytes. 3d6 has 16 totals of a few bytes each; 1000d6 has 5001
// totals, each with about 1000 * log2(6) / 8 = 323 bytes for its count, some 1.6 million in all.
TEST_F(GraficoRunTest, ALargeRollIsCountedApartAndItsLackOfMemoryEndsOnlyIt) {
  EXPECT_EQ(run({"3d6"}), kStatusDone);
  EXPECT_EQ(system_.apartRuns, 0);
  EXPECT_EQ(run({"1000d6"}), kStatusDone);
  EXPECT_EQ(system_.apartRuns, 1);
  // Searched for, not compared from the start, because the table of 3d6 is still in out.
  EXPECT_TRUE(system_.out.find("# 1000d6\n1000\t") != std::string::npos);

  FakeSystem system;
  system.apartRunsOut = true;
  EXPECT_EQ(runGrafico({"--svg", "t.svg", "1000d6"}, system, pipe_), kStatusFailed);
  EXPECT_EQ(system.err, "dados-grafico: no hay memoria para contar 1000d6\n");
  // Without bytes from the separate count no picture is held back, so there is nothing to write at
  // the end.
  EXPECT_TRUE(system.written.empty());
}

TEST_F(GraficoRunTest, WhileARollIsCountedTheLastWordsNameIt) {
  system_.files["dados.txt"] = kTwoBlocks;
  countingSystem = &system_;
  lastWordsSeen.clear();
  EXPECT_EQ(runGrafico({}, system_, pipe_, countWatchingLastWords), kStatusDone);
  // They are the same text the run reports when counting throws, set before each count begins.
  EXPECT_EQ(lastWordsSeen,
            (std::vector<std::string>{
                "dados-grafico: «dados.txt», línea 1: no hay memoria para contar 2d2\n",
                "dados-grafico: «dados.txt», línea 12: no hay memoria para contar d2-d2+1\n"}));
  // After a count that succeeds the general message is put back, so that a later failure does not
  // blame a roll already counted.
  EXPECT_EQ(system_.lastWords, "dados-grafico: no hay memoria\n");
}

TEST_F(GraficoRunTest, AnSvgFileThatCannotBeWritten) {
  system_.writeErrors["lleno.svg"] = FileError::kNoSpace;
  EXPECT_EQ(run({"--svg", "lleno.svg", "3d6"}), kStatusFailed);
  EXPECT_EQ(system_.err, "dados-grafico: no se puede escribir «lleno.svg»: no queda espacio\n");
  // The worst status wins: a failed write, then a damaged block.
  FakeSystem system;
  std::string damaged = kTwoBlocks;
  // The line end is part of the text searched for: in the first block "2 " is followed by "d", so
  // only the second block matches.
  const std::string listDice = "Dados:         2 \r\n";
  damaged.replace(damaged.find(listDice), listDice.size(), "Dados:         x \r\n");
  system.files["dados.txt"] = damaged;
  system.writeErrors["t-1.svg"] = FileError::kOther;
  EXPECT_EQ(runGrafico({"--svg", "t.svg"}, system, pipe_), kStatusFailed);
  // The order follows from the numbering: the damaged block still counts as the second, which
  // sends the first picture out as t-1.svg before the damage is reported.
  EXPECT_EQ(system.err,
            "dados-grafico: no se puede escribir «t-1.svg»: error de entrada o salida\n"
            "dados-grafico: «dados.txt», línea 13: se omite el bloque de la línea 12: el número "
            "de dados no es un número de 1 en adelante\n");
}

TEST_F(GraficoRunTest, AFailedWriteToStandardOutputEndsTheRun) {
  struct Case {
    std::vector<std::string> args;
    TerminalInfo terminal;
  };
  // Covers tables, charts, help and version, which all go through the same writing function. The
  // file has two blocks, so a run that went on would report a second failure.
  const Case cases[] = {
      {{}, pipe_}, {{}, terminal_}, {{"3d6"}, pipe_}, {{"--help"}, pipe_}, {{"--version"}, pipe_},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.files["dados.txt"] = kTwoBlocks;
    system.outError = FileError::kNoSpace;
    EXPECT_EQ(runGrafico(c.args, system, c.terminal), kStatusFailed);
    // Said once: the run stops there.
    EXPECT_EQ(system.err,
              "dados-grafico: no se puede escribir en la salida estándar: no queda espacio\n");
  }
}

TEST_F(GraficoRunTest, AFileThatFailsWhileItIsRead) {
  system_.files["dados.txt"] = kTwoBlocks;
  system_.errorsAfterReading["dados.txt"] = FileError::kOther;
  EXPECT_EQ(run({}), kStatusFailed);
  // The error comes after the whole text has been read, so both blocks are complete and shown; the
  // failure is reported once the loop ends.
  EXPECT_EQ(system_.out, k2d2Table + "\n" + kListTable);
  EXPECT_EQ(system_.err,
            "dados-grafico: no se puede leer «dados.txt»: error de entrada o salida\n");
}

TEST_F(GraficoRunTest, EachCallThatFailsIsSaidOnceAndLosesNothingElse) {
  struct Case {
    std::vector<std::string> args;
    TerminalInfo terminal;
  };
  const Case cases[] = {
      {{}, pipe_},          {{"--svg", "t.svg"}, pipe_},        {{"-"}, terminal_},
      {{"3d6"}, terminal_}, {{"--svg", "u.svg", "3d6"}, pipe_},
  };
  for (const Case& c : cases) {
    // Builds the same system each time, differing only in which call fails; 0 makes none fail.
    const auto fresh = [&](int failingCall) {
      auto system = std::make_unique<FakeSystem>();
      system->files["dados.txt"] = kTwoBlocks;
      system->standardInputFile = "dados.txt";
      system->failingCall = failingCall;
      return system;
    };
    const std::unique_ptr<FakeSystem> whole = fresh(0);
    ASSERT_EQ(runGrafico(c.args, *whole, c.terminal), kStatusDone);
    // Without at least one call the loop below would pass without testing anything.
    ASSERT_GE(whole->calls, 1);
    for (int n = 1; n <= whole->calls; ++n) {
      SCOPED_TRACE((c.args.empty() ? "dados.txt" : c.args.back()) + ", call " + std::to_string(n));
      const std::unique_ptr<FakeSystem> system = fresh(n);
      EXPECT_EQ(runGrafico(c.args, *system, c.terminal), kStatusFailed);
      // One message, of the call that failed.
      EXPECT_EQ(std::count(system->err.begin(), system->err.end(), '\n'), 1) << system->err;
      EXPECT_TRUE(system->err.ends_with(": error de entrada o salida\n")) << system->err;
      EXPECT_TRUE(system->err.starts_with("dados-grafico: no se puede ")) << system->err;
      // What was shown before is all there is; every picture written is whole.
      EXPECT_TRUE(whole->out.starts_with(system->out));
      // Pictures are matched by their bytes, not their paths: when reading fails before the second
      // block, the first picture is the only one and goes to t.svg instead of t-1.svg.
      for (const auto& [path, bytes] : system->written) {
        EXPECT_TRUE(std::any_of(whole->written.begin(), whole->written.end(),
                                [&](const auto& picture) { return picture.second == bytes; }))
            << path;
      }
      EXPECT_EQ(system->files["dados.txt"], kTwoBlocks);
    }
  }
}

TEST_F(GraficoRunTest, ReadingWithoutMemoryLosesOnlyTheBlockBeingRead) {
  const std::string blocks[] = {k2d2Table, kListTable};
  const auto fresh = [](int outOfMemoryCall) {
    auto system = std::make_unique<FakeSystem>();
    system->files["dados.txt"] = kTwoBlocks;
    system->outOfMemoryCall = outOfMemoryCall;
    return system;
  };
  const std::unique_ptr<FakeSystem> whole = fresh(0);
  ASSERT_EQ(runGrafico({}, *whole, pipe_), kStatusDone);
  // The count of calls comes from the run without failures, so each later call is tried once.
  for (int n = 2; n <= whole->calls; ++n) {  // call 1 opens the file
    SCOPED_TRACE("read " + std::to_string(n));
    const std::unique_ptr<FakeSystem> system = fresh(n);
    const int status = runGrafico({}, *system, pipe_);
    if (system->err.empty()) {
      // The reading had ended: nothing was asked of the memory that ran out.
      EXPECT_EQ(status, kStatusDone);
      EXPECT_EQ(system->out, whole->out);
      continue;
    }
    EXPECT_EQ(status, kStatusFailed);
    // The colon tells the blocks apart: "línea 1:" does not occur in "línea 12:".
    const bool first = system->err.find("línea 1:") != std::string::npos;
    EXPECT_EQ(system->err, "dados-grafico: «dados.txt», línea " + std::string(first ? "1" : "12") +
                               ": no hay memoria para leer el bloque\n");
    // The block that survives is the other one: index 1 when the first was lost, 0 when the second
    // was.
    EXPECT_EQ(system->out, blocks[first ? 1 : 0]);
  }
}

}  // namespace
}  // namespace dados::grafico
