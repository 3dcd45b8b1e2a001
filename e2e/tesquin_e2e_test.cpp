// The mixed-dice program end to end in stream mode, and runs of both programs in one directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/program_run.h"
#include "e2e/transcript.h"

namespace dados::e2e {
namespace {

using ::testing::HasSubstr;

const std::string kTesquin = TESQUIN_BINARY;
const std::string kVolmera = VOLMERA_BINARY;

// The two dice 6 and -6 with K = 5.
const std::string kPlusMinusD6Block = crlfLines({"------------------------",
                                                 "Dados:         2 ",
                                                 "------------------------",
                                                 "",
                                                 " d6              1 a   6",
                                                 "-d6             -6 a  -1",
                                                 "",
                                                 "Constante a sumar:           5 ",
                                                 "",
                                                 "Suma | % = | %>=",
                                                 "-----+-----+-----",
                                                 "   0 |   3 | 100",
                                                 "   1 |   6 |  97",
                                                 "   2 |   8 |  92",
                                                 "   3 |  11 |  83",
                                                 "   4 |  14 |  72",
                                                 "   5 |  17 |  58",
                                                 "   6 |  14 |  42",
                                                 "   7 |  11 |  28",
                                                 "   8 |   8 |  17",
                                                 "   9 |   6 |   8",
                                                 "  10 |   3 |   3",
                                                 "",
                                                 ""});

// 2d10-d6-11: 600 outcomes, raw sums -4 .. 19, worked out with exact fractions.
const std::string kExampleBlock = crlfLines({"------------------------",
                                             "Dados:         3 ",
                                             "------------------------",
                                             "",
                                             " d10             1 a  10",
                                             " d10             1 a  10",
                                             "-d6             -6 a  -1",
                                             "",
                                             "Constante a sumar:          -11 ",
                                             "",
                                             "Suma | % = | %>=",
                                             "-----+-----+-----",
                                             " -15 |   0 | 100",
                                             " -14 |   1 | 100",
                                             " -13 |   1 |  99",
                                             " -12 |   2 |  98",
                                             " -11 |   3 |  97",
                                             " -10 |   4 |  94",
                                             "  -9 |   5 |  91",
                                             "  -8 |   6 |  86",
                                             "  -7 |   7 |  81",
                                             "  -6 |   8 |  74",
                                             "  -5 |   8 |  67",
                                             "  -4 |   9 |  59",
                                             "  -3 |   9 |  50",
                                             "  -2 |   8 |  42",
                                             "  -1 |   8 |  33",
                                             "   0 |   7 |  26",
                                             "   1 |   6 |  19",
                                             "   2 |   5 |  14",
                                             "   3 |   4 |   9",
                                             "   4 |   3 |   6",
                                             "   5 |   2 |   3",
                                             "   6 |   1 |   2",
                                             "   7 |   1 |   1",
                                             "   8 |   0 |   0",
                                             "",
                                             ""});

// The escapes give single raw bytes, not UTF-8 sequences, and the program's output is compared
// with them byte for byte. The blank after the second escape also ends it.
std::string dieQuestion(int number) {
  return "\xA8Valor del dado n\xA7 " + std::to_string(number) + " ? ";
}

TEST(TesquinStream, TheExampleRollReadsAsTheSampleDialogue) {
  ProgramSandbox sandbox;
  // Three dice 10, 10 and -6, then the constant -11; the count 0 ends the rolls and n keeps
  // dados.txt for the check below.
  const RunResult result = sandbox.run(kTesquin, "3\r10\r10\r-6\r-11\r0\rn");
  EXPECT_EQ(result.status, 0);
  // Literals are split after \xA8 and \xA4 where the next letter is a hex digit: in one piece,
  // \xA8 and the C of Constante would be read as a single longer escape.
  EXPECT_EQ(result.out, tesquinOpeningScreen() +
                            crlfLines({"", "\xA8N\xA7 de dados? 3", "", dieQuestion(1) + "10",
                                       dieQuestion(2) + "10", dieQuestion(3) + "-6", "",
                                       "Procesando tiradas...", "",
                                       "\xA8"
                                       "Constante a sumar? -11",
                                       "",
                                       "** Resultados a\xA4"
                                       "adidos al archivo **",
                                       "", "", "\xA8N\xA7 de dados? 0",
                                       "\xA8"
                                       "Borrar el archivo de datos? [s/n]"}));
  // The table covers 1 + 1 - 6 - 11 = -15 to 10 + 10 - 1 - 11 = 8, and both end rows are printed
  // although 1 outcome in 600 rounds to 0.
  EXPECT_EQ(sandbox.readFile("dados.txt"), kExampleBlock);
}

TEST(TesquinStream, AddedAndSubtractedD6WithAConstant) {
  ProgramSandbox sandbox;
  // Line feeds end these answers instead of carriage returns. The sums run from 1 - 6 + 5 = 0 to 6
  // - 1 + 5 = 10, and 5 comes up in 6 of 36 outcomes, printed as 17.
  ASSERT_EQ(sandbox.run(kTesquin, "2\n6\n-6\n5\n0\nn").status, 0);
  EXPECT_EQ(sandbox.readFile("dados.txt"), kPlusMinusD6Block);
}

TEST(TesquinStream, ADieAnsweredZeroIsAskedAgainWithTheSameNumber) {
  ProgramSandbox sandbox;
  // One die, refused twice with 0 and then given as 4; the next 0 is the constant and the last one
  // the count that ends the rolls.
  const RunResult result = sandbox.run(kTesquin, "1\r0\r0\r4\r0\r0\rn");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, HasSubstr(crlfLines({"", dieQuestion(1) + "0", dieQuestion(1) + "0",
                                               dieQuestion(1) + "4", ""})));
  EXPECT_THAT(*sandbox.readFile("dados.txt"), HasSubstr("\r\n d4              1 a   4\r\n"));
}

TEST(TesquinStream, AMalformedDieAnswerRepeatsOnlyTheQuestionMark) {
  ProgramSandbox sandbox;
  // After x the 4 answers the bare question mark, so the remaining answers keep their places:
  // constant 0, count 0, and n.
  const RunResult result = sandbox.run(kTesquin, "1\rx\r4\r0\r0\rn");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out,
              HasSubstr(crlfLines({dieQuestion(1) + "x", "", "Redo from start", "? 4", ""})));
}

TEST(TesquinStream, ADieOfAThousandFacesOverflowsItsFieldAndHasAThousandRows) {
  ProgramSandbox sandbox;
  ASSERT_EQ(sandbox.run(kTesquin, "1\r1000\r0\r0\rn").status, 0);
  const std::string file = *sandbox.readFile("dados.txt");
  // 1000 fits neither column: the name is cut to d100, while the upper bound is printed whole
  // behind a % sign, the overflow mark of PRINT USING in BASIC.
  EXPECT_THAT(file, HasSubstr("\r\n d100            1 a %1000\r\n"));
  EXPECT_THAT(file, HasSubstr("\r\n   1 |   0 | 100\r\n"));
  // Each face has a chance of 0.1 %, which rounds to 0; the blank lines that follow show that 1000
  // is the last row.
  EXPECT_THAT(file, HasSubstr("\r\n1000 |   0 |   0\r\n\r\n\r\n"));
  size_t rows = 0;
  for (size_t at = file.find(" | "); at != std::string::npos; at = file.find(" | ", at + 1)) {
    ++rows;
  }
  // Two bars per row, and two in the header.
  EXPECT_EQ(rows, 2 * 1000 + 2);
}

TEST(TesquinStream, ATableOverTheLimitStopsAfterProcessingAndKeepsEarlierBlocks) {
  ProgramSandbox sandbox;
  // The first roll completes and writes its block; the second fails while processing, before its
  // constant is asked for, so the input ends at 9000.
  const RunResult result = sandbox.run(kTesquin, "2\r6\r-6\r5\r1\r9000\r");
  EXPECT_EQ(result.status, 255);
  // reportLine() yields a masked address, so the real output has to be masked too. The blank at
  // the end of the module name adds to the one reportLine() puts before "at", so two are expected.
  EXPECT_THAT(
      maskAddresses(result.out),
      ::testing::EndsWith(crlfLines({dieQuestion(1) + "9000", "", "Procesando tiradas..."}) +
                          reportLine("Subscript out of range", "tesquin ")));
  EXPECT_EQ(sandbox.readFile("dados.txt"), kPlusMinusD6Block);
}

// Answers come read ahead; the command interpreter that runs in between still reads its line right
// after the last answer, and the delete question takes the key after that line.
TEST(TesquinStream, TheCommandInterpreterReadsWhatTheAnswersLeftOfTheInput) {
  const std::string input = "2\n6\n-6\n5\n0\nfor the editor\ns";
  // The same input comes once from a file, which can be repositioned, and once from a pipe, where
  // bytes read ahead cannot be given back by seeking.
  for (const bool piped : {false, true}) {
    ProgramSandbox sandbox;
    // IFS= and -r keep the line as it is, and printf '%s' adds no newline, so the file holds just
    // the text of the line. The sandbox is the working directory, so the relative name lands where
    // readFile() looks.
    sandbox.setEnv("COMSPEC", sandbox.writeScript("shell",
                                                  "IFS= read -r line; printf '%s' "
                                                  "\"$line\" > editor-input.txt"));
    RunResult result;
    if (piped) {
      const std::unique_ptr<RunningProgram> program = sandbox.start(kTesquin);
      program->write(input);
      result = program->finish();
    } else {
      result = sandbox.run(kTesquin, input);
    }
    EXPECT_EQ(result.status, 0) << piped;
    EXPECT_EQ(sandbox.readFile("editor-input.txt"), "for the editor") << piped;
    EXPECT_EQ(sandbox.readFile("dados.txt"), std::nullopt) << piped;  // "s" deleted it
  }
}

// Whoever reads the input after the run finds exactly what the run has not taken, after a normal
// end and after a stop, from a file and from a pipe.
TEST(TesquinStream, TheNextReaderOfTheInputFindsWhatTheRunLeft) {
  struct Case {
    std::string answers;
    int status;
  };
  // The first two cases end normally, one with line feeds and one with CR LF pairs; the last stops
  // after the answer 9000, before the constant is asked for.
  const Case cases[] = {
      {"2\n6\n-6\n5\n0\nn", 0},
      {"2\r\n6\r\n-6\r\n5\r\n\rS", 0},  // ENTER ends the list
      {"2\r6\r-6\r5\r1\r9000\r", 255},  // "Subscript out of range" after the answer
  };
  const std::string rest = "the rest\nof the input\n";
  for (const Case& c : cases) {
    // With sh -c the argument after the script becomes $0, here the binary. s saves its status
    // before cat replaces it, and the braces make both commands share one stdin, so cat gets what
    // the program left. In the piped form the group stands last because a pipeline's status is
    // that of its last command.
    for (const char* feed : {"{ \"$0\"; s=$?; cat > rest.txt; exit $s; } < answers",
                             "cat answers | { \"$0\"; s=$?; cat > rest.txt; exit $s; }"}) {
      ProgramSandbox sandbox;
      sandbox.writeFile("answers", c.answers + rest);
      // The input given to run() is empty because the feed redirects the program's stdin itself.
      const RunResult result = sandbox.run("/bin/sh", "", {"-c", feed, kTesquin});
      EXPECT_EQ(result.status, c.status) << c.answers << feed;
      EXPECT_EQ(sandbox.readFile("rest.txt"), rest) << c.answers << feed;
    }
  }
}

TEST(MixedRuns, BothProgramsAppendToTheSameFile) {
  ProgramSandbox sandbox;
  // Answering n keeps dados.txt each time; deleting it would leave the later runs nothing to
  // append to.
  ASSERT_EQ(sandbox.run(kVolmera, "1\r1\r0\r0\rn").status, 0);
  ASSERT_EQ(sandbox.run(kTesquin, "2\r6\r-6\r5\r0\rn").status, 0);
  ASSERT_EQ(sandbox.run(kVolmera, "1\r1\r0\r0\rn").status, 0);
  // A die with one face has the single sum 1, certain in both columns, which keeps this block to
  // one row.
  const std::string oneD1 =
      crlfLines({"------------------------", "Dados:         1 d 1 ", "------------------------",
                 "", "Suma | % = | %>=", "-----+-----+-----", "   1 | 100 | 100", "", ""});
  EXPECT_EQ(sandbox.readFile("dados.txt"), oneD1 + kPlusMinusD6Block + oneD1);
}

}  // namespace
}  // namespace dados::e2e
