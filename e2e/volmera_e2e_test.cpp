// The equal-dice program end to end, stdin and stdout redirected (stream mode).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "e2e/program_run.h"
#include "e2e/transcript.h"

namespace dados::e2e {
namespace {

using ::testing::HasSubstr;

// VOLMERA_BINARY has to be defined as a string by the time this line is compiled; every run below
// starts the program at that path.
const std::string kVolmera = VOLMERA_BINARY;

// The dialogue of one 3d6 calculation with K = -11, up to the next N question.
std::string oneCalculation(std::string_view faces = "6") {
  // The literals are split after \xA8 and \xA4 wherever the next letter is a hexadecimal digit: in
  // one piece, "\xA8Constante" would take the C into the escape. N and T are no such digits, so
  // those prompts stay whole. Only the echoed answer changes with faces; the other answers stay 3
  // and -11.
  return crlfLines({"", "\xA8N\xA7 de dados? 3", "\xA8Tipo de dado? " + std::string(faces), "",
                    "Procesando tiradas...", "",
                    "\xA8"
                    "Constante a sumar? -11",
                    "",
                    "** Resultados a\xA4"
                    "adidos al archivo **",
                    ""});
}

// The dialogue from the answer 0 on. The key that answers the delete question is not echoed: the
// tests send an n that appears nowhere here, and only a line end follows the question.
std::string endOfDialogue() {
  return crlfLines({"", "\xA8N\xA7 de dados? 0",
                    "\xA8"
                    "Borrar el archivo de datos? [s/n]"});
}

// 3d6 with K = -11, worked out by hand from the counts 1 3 6 10 15 21 25 27 27 25 21 15 10 6 3 1
// of 216 outcomes.
const std::string k3d6Block = crlfLines({"------------------------",
                                         "Dados:         3 d 6 ",
                                         "------------------------",
                                         "",
                                         "Constante:    -11 ",
                                         "",
                                         "Suma | % = | %>=",
                                         "-----+-----+-----",
                                         "  -8 |   0 | 100",
                                         "  -7 |   1 | 100",
                                         "  -6 |   3 |  98",
                                         "  -5 |   5 |  95",
                                         "  -4 |   7 |  91",
                                         "  -3 |  10 |  84",
                                         "  -2 |  12 |  74",
                                         "  -1 |  13 |  63",
                                         "   0 |  13 |  50",
                                         "   1 |  12 |  38",
                                         "   2 |  10 |  26",
                                         "   3 |   7 |  16",
                                         "   4 |   5 |   9",
                                         "   5 |   3 |   5",
                                         "   6 |   1 |   2",
                                         "   7 |   0 |   0",
                                         "",
                                         ""});

// The two dice of 6 faces, without and with a constant.
const std::string k2d6Rows[] = {"|   3 | 100", "|   6 |  97", "|   8 |  92", "|  11 |  83",
                                "|  14 |  72", "|  17 |  58", "|  14 |  42", "|  11 |  28",
                                "|   8 |  17", "|   6 |   8", "|   3 |   3"};

// The expected results block for 2d6. A constant only shifts the totals, so the same eleven
// percentage rows serve for any constant; constant + 12 has to fit an int.
std::string twoD6Block(int constant) {
  std::string block =
      crlfLines({"------------------------", "Dados:         2 d 6 ", "------------------------"});
  // A constant of 0 leaves out the whole section, its blank line included, so the heading is
  // followed directly by the blank line before the table.
  if (constant != 0) block += crlfLines({"", "Constante:    " + numberText(constant)});
  block += crlfLines({"", "Suma | % = | %>=", "-----+-----+-----"});
  for (int sum = 2; sum <= 12; ++sum) {
    char total[sizeof "-2147483648 "];  // any int, right-aligned in 4 columns, and a blank
    std::snprintf(total, sizeof total, "%4d ", constant + sum);
    // Sums 2 to 12 pick rows 0 to 10. With constant -11 and sum 7 the total is "  -4 " and the row
    // is k2d6Rows[5]: 6 of 36 outcomes give 17 percent, and 21 of 36 reach that sum or more, 58
    // percent.
    block += crlfLines({total + k2d6Rows[sum - 2]});
  }
  return block + crlfLines({"", ""});
}

TEST(VolmeraStream, TwoD6WithAndWithoutAConstant) {
  ProgramSandbox sandbox;
  // The answers are dice, faces and constant, twice over: 2, 6, 0 and then 2, 6, -11. The next 0
  // in place of a dice count ends the calculations, and n keeps the file so that it can be read
  // afterwards.
  ASSERT_EQ(sandbox.run(kVolmera, "2\r6\r0\r2\r6\r-11\r0\rn").status, 0);
  EXPECT_EQ(sandbox.readFile("dados.txt"), twoD6Block(0) + twoD6Block(-11));
}

TEST(VolmeraStream, TotalsPastSixteenBitsShowTheirTrueValueInTheOverflowForm) {
  ProgramSandbox sandbox;
  // 32767 is the largest signed 16-bit value, so even the lowest total, 32767 + 2 = 32769, lies
  // beyond that range and would show as -32767 if it wrapped.
  ASSERT_EQ(sandbox.run(kVolmera, "2\r6\r32767\r0\rn").status, 0);
  const std::string file = *sandbox.readFile("dados.txt");
  EXPECT_THAT(file, HasSubstr("\r\nConstante:     32767 \r\n"));
  // Five digits do not fit the four-column total, so a % stands in front of the number and the row
  // grows wider instead of losing digits.
  EXPECT_THAT(file, HasSubstr("\r\n-----+-----+-----\r\n%32769 |   3 | 100\r\n"));
  // The highest total is 32767 + 12 = 32779; the two blank lines after it show that it is the last
  // row of the block.
  EXPECT_THAT(file, HasSubstr("\r\n%32779 |   3 |   3\r\n\r\n\r\n"));
}

TEST(VolmeraStream, OneCalculationReadsAsTheSampleDialogue) {
  // The same answers with CR, LF and CR LF as line ends. The pair has to count as one end, or its
  // LF would be left over as an empty answer to the next question. The final n is a single key and
  // needs no line end.
  for (const std::string input :
       {"3\r6\r-11\r0\rn", "3\n6\n-11\n0\nn", "3\r\n6\r\n-11\r\n0\r\nn"}) {
    // Each input gets its own sandbox: results are appended to dados.txt, so a shared one would
    // hold two blocks after the second run.
    ProgramSandbox sandbox;
    const RunResult result = sandbox.run(kVolmera, input);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, volmeraOpeningScreen() + oneCalculation() + endOfDialogue());
    EXPECT_EQ(sandbox.readFile("dados.txt"), k3d6Block);
  }
}

TEST(VolmeraStream, FacesBelowOneAreAskedAgainWithoutABlankLine) {
  ProgramSandbox sandbox;
  const RunResult result = sandbox.run(kVolmera, "3\r0\r-5\r6\r-11\r0\rn");
  EXPECT_EQ(result.status, 0);
  // The text starts at the dice question, so that a blank line between two of the repeated faces
  // questions would break the match. The first blank line comes after the accepted 6.
  EXPECT_THAT(result.out, HasSubstr(crlfLines({"\xA8N\xA7 de dados? 3", "\xA8Tipo de dado? 0",
                                               "\xA8Tipo de dado? -5", "\xA8Tipo de dado? 6", "",
                                               "Procesando tiradas..."})));
  EXPECT_EQ(sandbox.readFile("dados.txt"), k3d6Block);
}

TEST(VolmeraStream, MalformedAndOutOfRangeAnswersAreAskedAgain) {
  ProgramSandbox sandbox;
  const RunResult result = sandbox.run(kVolmera, "abc\r40000\r0\rn");
  EXPECT_EQ(result.status, 0);
  // Text that is no number gets only "Redo from start", while 40000, a number above 32767, gets
  // "Overflow" first. Both times the question returns without a blank line before it, and the
  // final 0 is still taken as the normal end.
  EXPECT_EQ(result.out, volmeraOpeningScreen() +
                            crlfLines({"", "\xA8N\xA7 de dados? abc", "", "Redo from start",
                                       "\xA8N\xA7 de dados? 40000", "", "Overflow",
                                       "Redo from start", "\xA8N\xA7 de dados? 0",
                                       "\xA8"
                                       "Borrar el archivo de datos? [s/n]"}));
}

TEST(VolmeraStream, InputThatEndsEarlyStopsTheProgram) {
  ProgramSandbox sandbox;
  // The input stops right after the 6, without a line end, so the faces answer is never completed.
  const RunResult result = sandbox.run(kVolmera, "3\r6");
  EXPECT_EQ(result.status, 255);
  // The faces prompt stays outside crlfLines because no line end was echoed after the 6;
  // reportLine brings the one that separates it from the report. The address is masked because
  // only the rest of the line is compared.
  EXPECT_EQ(maskAddresses(result.out),
            volmeraOpeningScreen() + crlfLines({"", "\xA8N\xA7 de dados? 3"}) +
                "\xA8Tipo de dado? 6" + reportLine("Input past end of file", "volmera "));
  // An empty string, not std::nullopt: the results file already exists when the run stops, but
  // nothing has been written to it.
  EXPECT_EQ(sandbox.readFile("dados.txt"), "");
}

TEST(VolmeraStream, CalculationsOfOneRunAndOfTheNextAreAppendedInOrder) {
  ProgramSandbox sandbox;
  ASSERT_EQ(sandbox.run(kVolmera, "3\r6\r-11\r3\r6\r-11\r0\rn").status, 0);
  EXPECT_EQ(sandbox.readFile("dados.txt"), k3d6Block + k3d6Block);
  // The same sandbox is used again, and the n of the first run kept its file, so the third block
  // has to land behind the two that are there.
  ASSERT_EQ(sandbox.run(kVolmera, "3\r6\r-11\r0\rn").status, 0);
  EXPECT_EQ(sandbox.readFile("dados.txt"), k3d6Block + k3d6Block + k3d6Block);
}

TEST(VolmeraStream, TheEditorSeesTheWholeFileAndTheRunGoesOn) {
  ProgramSandbox sandbox;
  // The script takes the place of the interpreter, so $1 is -c and $2 the whole command line. It
  // copies dados.txt while the program waits, which shows whether the results had reached the file
  // by then and not only at exit.
  sandbox.setEnv("COMSPEC", sandbox.writeScript("shell", R"(printf '%s|%s\n' "$1" "$2" > args.log
cp dados.txt seen.txt)"));
  const RunResult result = sandbox.run(kVolmera, "3\r6\r-11\r0\rn");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(sandbox.readFile("args.log"), "-c|edit dados.txt\n");
  EXPECT_EQ(sandbox.readFile("seen.txt"), k3d6Block);
  // The delete question comes after the editor command, so output ending with it shows that the
  // run went on.
  EXPECT_THAT(result.out, ::testing::EndsWith("[s/n]\r\n"));
}

TEST(VolmeraStream, TheDeleteQuestionDeletesOnlyOnSAndCapitalS) {
  const struct {
    std::string key;
    bool deleted;
  } cases[] = {{"s", true},   {"S", true},  {"n", false},
               {"\r", false}, {"x", false}, {"\x03", false}};
  for (const auto& c : cases) {
    ProgramSandbox sandbox;
    // The 0 ends the dialogue before any calculation, so each key goes straight to the delete
    // question.
    const RunResult result = sandbox.run(kVolmera, "0\r" + c.key);
    EXPECT_EQ(result.status, 0) << c.key;
    // A kept file exists although nothing was calculated, so its presence depends on the key
    // alone. The byte \x03 counts as just another key that is not s: the run still ends with
    // status 0 and keeps the file.
    EXPECT_EQ(sandbox.readFile("dados.txt").has_value(), !c.deleted) << c.key;
  }
}

// No interpreter named, so the shell runs the shipped launcher, and VISUAL a viewer that copies
// the file it is given to viewed.txt; the run ends at once.
RunResult runWithAViewer(ProgramSandbox& sandbox) {
  sandbox.setEnv("COMSPEC", std::nullopt);
  sandbox.setEnv("VISUAL", sandbox.writeScript("viewer", "cp \"$1\" viewed.txt"));
  sandbox.setEnv("EDITOR", std::nullopt);
  // The answer 0 adds no results, so the viewer has to find exactly this text; it also shows that
  // a file from before is not emptied when the program starts.
  sandbox.writeFile("dados.txt", "previous\r\n");
  return sandbox.run(kVolmera, "0\rn");
}

TEST(VolmeraStream, NoCommandInterpreterSetRunsTheLauncherThroughTheShell) {
  ProgramSandbox sandbox;
  EXPECT_EQ(runWithAViewer(sandbox).status, 0);
  EXPECT_EQ(sandbox.readFile("viewed.txt"), "previous\r\n");
}

// The README's scripted run, `printf '3\n6\n-11\n0\nn' | volmera > out.txt`, by a user with no
// editor variable, in a session without a terminal: none of the installed editors or pagers (here
// fakes that would eat the input and write screen bytes) may be started on the pipes.
TEST(VolmeraStream, AScriptedRunWithoutATerminalStartsNoEditor) {
  ProgramSandbox sandbox;
  std::filesystem::create_directory(sandbox.path("bin"));
  for (const char* editor : {"sensible-editor", "nano", "vi", "less", "more"}) {
    // Each fake leaves three traces if it is started: its name in started.log, an escape sequence
    // on its output, and an input drained by cat.
    sandbox.writeScript(
        std::string("bin/") + editor,
        "echo \"$0\" >>" + sandbox.path("started.log") + "; printf '\\033[?1049h'; cat >/dev/null");
  }
  // The fakes come first, so they hide installed editors of the same names, while /usr/bin and
  // /bin still provide the ordinary tools that scripts call.
  sandbox.setEnv("PATH", sandbox.path("bin") + ":/usr/bin:/bin");
  sandbox.setEnv("COMSPEC", std::nullopt);
  sandbox.setEnv("VISUAL", std::nullopt);
  sandbox.setEnv("EDITOR", std::nullopt);
  const std::unique_ptr<RunningProgram> program = sandbox.start(kVolmera);
  // All answers go out in one piece, so the final n may already be waiting in the pipe at the
  // moment an editor would start and swallow it.
  program->write("3\n6\n-11\n0\nn");
  const RunResult result = program->finish();
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out.find('\033'), std::string::npos) << result.out;
  EXPECT_THAT(result.out, HasSubstr("Borrar el archivo de datos? [s/n]"));
  // No file at all, since the first fake to start would have created the log.
  EXPECT_EQ(sandbox.readFile("started.log"), std::nullopt);
  EXPECT_EQ(sandbox.readFile("dados.txt"), k3d6Block);
}

// Another program called edit comes first on the user's PATH (a mail tool installs one): the
// shipped launcher still runs and starts VISUAL.
TEST(VolmeraStream, TheShippedLauncherRunsEvenWithAForeignEditFirstOnPath) {
  ProgramSandbox sandbox;
  std::filesystem::create_directory(sandbox.path("bin"));
  // The foreign program leaves a file behind, so the test can tell which edit was run and not
  // merely that the viewer did its work.
  sandbox.writeScript("bin/edit", "echo foreign > foreign-edit-ran");
  sandbox.setEnv("PATH", sandbox.path("bin") + ":" + std::getenv("PATH"));
  EXPECT_EQ(runWithAViewer(sandbox).status, 0);
  EXPECT_EQ(sandbox.readFile("viewed.txt"), "previous\r\n");
  EXPECT_FALSE(sandbox.readFile("foreign-edit-ran"));
}

}  // namespace
}  // namespace dados::e2e
