/*
 * Drives the printer against a console whose output is collected in memory and a results file on
 * disk, then compares the exact bytes each one received. The fixture opens out.txt as channel 1
 * before each test, and fileBytes closes that channel to read the file back. Tests that loop over
 * console columns build a new console and printer for each case, so that no column carries over
 * from the case before, and share only the fixture's channel table.
 */
#include "print/print_statement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/stream_console.h"
#include "results_file/scratch_directory.h"

namespace dados {
namespace {

// A printer over a stream console and a real results file in a temporary directory.
class PrintTest : public ::testing::Test {
 protected:
  PrintTest() { channels_.openForAppend("out.txt", 1); }

  std::string fileBytes() {
    // The channel is not opened again, so a test calls this after its last print to the file.
    channels_.closeChannel(1);
    std::ifstream in(dir_ / "out.txt", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Moves the console to a column with a text of that many characters.
  void consoleAt(int column) { console_.write(std::string(static_cast<size_t>(column), 'x')); }

  // The order of these members matters, as they are built from top to bottom and destroyed in
  // reverse: scratch_ precedes the two that ask for its path, and console_ and channels_ precede
  // printer_, which needs them to outlive it.
  ScratchDirectory scratch_{"print"};
  CurrentDirectoryScope inScratch_{scratch_.path()};
  std::filesystem::path dir_ = scratch_.path();
  StringOutputStream out_;
  StreamConsole console_{out_};
  PosixFileSystem fs_;
  ChannelTable channels_{fs_};
  Printer printer_{console_, channels_};
};

TEST(NumberText, SignPositionDigitsAndTrailingBlank) {
  const struct {
    int64_t value;
    std::string text;
  } cases[] = {{3, " 3 "},         {-11, "-11 "},       {0, " 0 "},
               {32767, " 32767 "}, {-32768, "-32768 "}, {32779, " 32779 "}};
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(RepeatChar, CopiesTheFirstCharacter) {
  EXPECT_EQ(repeatChar(24, "-"), std::string(24, '-'));
  EXPECT_EQ(repeatChar(3, "ab"), "aaa");
  // A count of 0 is valid and gives an empty string; only a negative count or an empty text
  // throws.
  EXPECT_EQ(repeatChar(0, "-"), "");
  EXPECT_THROW(repeatChar(1, ""), FatalError);
  EXPECT_THROW(repeatChar(-1, "-"), FatalError);
}

TEST_F(PrintTest, ZoneAdvancesToTheNextZoneStart) {
  const struct {
    std::string text;
    size_t blanks;
  } cases[] = {{std::string(13, 'a'), 1}, {std::string(14, 'a'), 14}, {"", 14}};
  for (const auto& c : cases) {
    StringOutputStream out;
    StreamConsole console(out);
    Printer printer(console, channels_);
    printer.printText(c.text, Separator::kZone);
    EXPECT_EQ(out.text(), c.text + std::string(c.blanks, ' ')) << c.text.size();
  }
}

TEST_F(PrintTest, ConsoleZoneEndsTheLineFromColumn56ButTheFileNeverDoes) {
  consoleAt(55);
  printer_.printText("", Separator::kZone);
  EXPECT_EQ(console_.column(), 56);
  // From column 56 the zone would need 28 columns where 24 are left, so a line end takes the place
  // of the blanks.
  printer_.printText("", Separator::kZone);
  EXPECT_EQ(out_.text(), std::string(55, 'x') + " \r\n");
  EXPECT_EQ(console_.column(), 0);

  printer_.selectChannel(1);
  // The same column on the file is padded with 14 blanks, since the unlimited width switches the
  // fit test off.
  printer_.printText(std::string(56, 'y'), Separator::kZone);
  printer_.endStatement();
  EXPECT_EQ(fileBytes(), std::string(56, 'y') + std::string(14, ' '));
}

TEST_F(PrintTest, FitTestBreaksOnlyWhatWouldCrossColumn80) {
  const struct {
    int column;
    int64_t value;
    bool broken;
  } cases[] = {{75, 123, false}, {76, 123, true}, {77, 1, false}, {78, 1, true}, {0, 1, false}};
  for (const auto& c : cases) {
    StringOutputStream out;
    StreamConsole console(out);
    Printer printer(console, channels_);
    console.write(std::string(static_cast<size_t>(c.column), 'x'));
    printer.printNumber(c.value, Separator::kJoin);
    const std::string expected = std::string(static_cast<size_t>(c.column), 'x') +
                                 (c.broken ? "\r\n" : "") + numberText(c.value);
    EXPECT_EQ(out.text(), expected) << c.column;
  }
}

TEST_F(PrintTest, TextLongerThanTheLineAtColumn0IsWrittenWhole) {
  printer_.printText(std::string(100, 'a'), Separator::kEnd);
  EXPECT_EQ(out_.text(), std::string(100, 'a') + "\r\n");
}

TEST_F(PrintTest, ResultsFileLinesEndWithCrLfAndAreNeverBroken) {
  printer_.selectChannel(1);
  printer_.printText("Dados:", Separator::kZone);
  printer_.printNumber(3, Separator::kJoin);
  printer_.printText("d", Separator::kJoin);
  printer_.printNumber(6, Separator::kEnd);
  // kEnd has returned output to the console, so each further line for the file selects the channel
  // again.
  printer_.selectChannel(1);
  printer_.printText(repeatChar(24, "-"), Separator::kEnd);
  printer_.selectChannel(1);
  printer_.printText("", Separator::kEnd);
  printer_.selectChannel(1);
  // 90 characters and the 7 of " 12345 " pass column 80, yet stay on one line.
  printer_.printText(std::string(90, 'z'), Separator::kJoin);
  printer_.printNumber(12345, Separator::kEnd);
  EXPECT_EQ(out_.text(), "");
  EXPECT_EQ(fileBytes(), "Dados:         3 d 6 \r\n" + std::string(24, '-') + "\r\n\r\n" +
                             std::string(90, 'z') + " 12345 \r\n");
}

TEST_F(PrintTest, StatementsOnTheFileCarryTheColumnOver) {
  // Five characters and nine blanks bring the file to column 14. The statement ends there without
  // a line end, and the console line printed in between leaves the file's column alone, so the
  // template row continues the same line.
  printer_.selectChannel(1);
  printer_.printText(" d6  ", Separator::kZone);
  printer_.endStatement();
  // Back on the console after endStatement.
  printer_.printText("screen", Separator::kEnd);
  printer_.selectChannel(1);
  printer_.beginTemplate("#### a ###");
  printer_.printNumber(1, Separator::kJoin);
  printer_.printNumber(6, Separator::kEnd);
  EXPECT_EQ(out_.text(), "screen\r\n");
  EXPECT_EQ(fileBytes(), " d6              1 a   6\r\n");
}

TEST_F(PrintTest, TemplateRowsMakeNoFitTest) {
  // The row is 16 characters long and runs from column 70 to 86; filled fields and the template's
  // own text go out without a fit test.
  consoleAt(70);
  printer_.beginTemplate("#### | ### | ###");
  printer_.printNumber(7, Separator::kJoin);
  printer_.printDouble(12.5, Separator::kJoin);
  printer_.printDouble(100.0, Separator::kEnd);
  EXPECT_EQ(out_.text(), std::string(70, 'x') + "   7 |  13 | 100\r\n");
}

TEST_F(PrintTest, BadChannelsAndTextInANumericFieldStop) {
  const auto codeOf = [](auto&& step) {
    try {
      step();
    } catch (const FatalError& error) {
      return error.code();
    }
    // A step that does not throw gives kNone, so a missing error fails the comparison.
    return ErrorCode::kNone;
  };
  // The fixture opens channel 1 only; 0 and 256 must give the same code as this unopened channel.
  EXPECT_EQ(codeOf([&] { printer_.selectChannel(2); }), ErrorCode::kBadFileNameOrNumber);
  EXPECT_EQ(codeOf([&] { printer_.selectChannel(0); }), ErrorCode::kBadFileNameOrNumber);
  EXPECT_EQ(codeOf([&] { printer_.selectChannel(256); }), ErrorCode::kBadFileNameOrNumber);
  EXPECT_EQ(codeOf([&] {
              // The active template is what makes the text an error: printText throws before it
              // writes anything.
              printer_.beginTemplate("###");
              printer_.printText("a", Separator::kEnd);
            }),
            ErrorCode::kTypeMismatch);
}

}  // namespace
}  // namespace dados
