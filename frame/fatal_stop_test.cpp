/*
 * Checks the report text and the three stops by their exit status, console bytes, results file and
 * remaining keys. The fixture joins a console that writes to a string, scripted keys and a fake
 * file system working in a scratch directory. A test may first leave text in channel 1, then
 * builds a StopContext and hands it to a stop. The prompt's pause is recorded instead of slept,
 * which lets a test check its place among the other steps.
 */
#include "frame/fatal_stop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "console/stream_console.h"
#include "print/print_statement.h"
#include "results_file/fake_file_system.h"
#include "results_file/scratch_directory.h"

namespace dados {
namespace {

using ::testing::MatchesRegex;

// Keys for the shutdown prompt: a scripted list, and the count of discards.
class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(std::deque<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  Key nextAnswerKey() override { return keyForByte(nextKeyByte()); }
  std::optional<Key> waitingAnswerKey() override { return std::nullopt; }
  uint8_t nextKeyByte() override {
    // An empty list behaves as an input that has ended; the prompt's wait catches this error.
    if (bytes_.empty()) throw FatalError(ErrorCode::kInputPastEndOfFile);
    const uint8_t byte = bytes_.front();
    bytes_.pop_front();
    return byte;
  }
  void discardWaiting() override {
    // Only counted: the scripted bytes stay, so left() falls only when a key is really taken. The
    // count goes up before the throw, so a signalled discard is counted too.
    ++discards_;
    if (signalled_) throw TerminationRequest(15);
  }
  // A termination signal has come: every wait ends with TerminationRequest.
  void signal() { signalled_ = true; }

  size_t left() const { return bytes_.size(); }
  int discards() const { return discards_; }

 private:
  std::deque<uint8_t> bytes_;
  int discards_ = 0;
  bool signalled_ = false;
};

class FatalStopTest : public ::testing::Test {
 protected:
  // The relative name dados.txt then leads to the scratch directory, where the tests measure the
  // file.
  FatalStopTest() { fs_.setCurrentDirectory(dir_.string()); }

  // Opens dados.txt as channel 1 and prints one item to it, the statement left as the separator
  // leaves it.
  void printToResultsFile(std::string_view text, Separator separator) {
    channels_.openForAppend("dados.txt", 1);
    // This printer is gone when the stop runs, so the stop has only the channel table to finish
    // the file with.
    Printer printer(console_, channels_);
    printer.selectChannel(1);
    printer.printText(text, separator);
  }

  // A stop whose prompt pause is noted with what the user saw and how many discards came before it.
  StopContext context(bool terminals) {
    return StopContext{console_,
                       keys_,
                       channels_,
                       "volmera ",
                       terminals,
                       [this](std::chrono::milliseconds duration) {
                         // Copies the screen text and the discard count at the moment of the
                         // pause; read after the stop, they could not show the order. The lambda
                         // holds the fixture, so the context must not outlive it.
                         pauses_.push_back({duration, out_.text(), keys_.discards()});
                       }};
  }

  struct Pause {
    std::chrono::milliseconds duration;
    std::string shown;
    int discardsBefore;
  };
  std::vector<Pause> pauses_;

  // The order of these members matters: each one is built from those above it, as the path is from
  // the scratch directory and the channels from the fake file system. Destruction runs the other
  // way, so the channels go before what they use.
  ScratchDirectory scratch_{"stop"};
  std::filesystem::path dir_ = scratch_.path();
  StringOutputStream out_;
  StreamConsole console_{out_};
  // Two keys, so that taking one can be told apart from taking none or both.
  ScriptedKeys keys_{{'x', 'y'}};
  PosixFileSystem real_;
  FakeFileSystem fs_{real_};
  ChannelTable channels_{fs_};
};

TEST(FatalReportText, LayoutOfTheLocationPart) {
  const CodeLocation at{0x2F1C, 0x0216};
  // The two blanks before "at" are the module name's own pad blank and the one that starts the
  // next message part.
  EXPECT_EQ(fatalReportText(0x0009, at, "volmera "),
            "\rSubscript out of range in module volmera  at address 2F1C:0216\r");
  // The offset 000F shows that small values are padded to four digits.
  EXPECT_EQ(fatalReportText(codeValue(ErrorCode::kDiskFull), {0xABCD, 0x000F}, "tesquin "),
            "\rDisk full in module tesquin  at address ABCD:000F\r");
  // From 9400h there is no " in ", from 9800h no location at all.
  EXPECT_EQ(fatalReportText(0x9400, at, "volmera "),
            "\rUnprintable errormodule volmera  at address 2F1C:0216\r");
  EXPECT_EQ(fatalReportText(0x9802, at, "volmera "), "\rOut of memory\r");
}

TEST(FatalErrorLocation, IsStableForOneCallSiteAndDiffersBetweenSites) {
  // The lambda is one place in the source, so its errors share a location however often it runs;
  // the error built directly in the last check comes from another place.
  const auto raise = [] { return FatalError(ErrorCode::kOverflow); };
  EXPECT_EQ(raise().location().segment, raise().location().segment);
  EXPECT_EQ(raise().location().offset, raise().location().offset);
  EXPECT_NE(FatalError(ErrorCode::kOverflow).location().offset, raise().location().offset);
}

TEST_F(FatalStopTest, ReportFlushesTheFileAndNoPromptWhenRedirected) {
  // kJoin leaves the statement open, with no line end in the channel.
  printToResultsFile("half a statement", Separator::kJoin);
  StopContext stop = context(false);
  EXPECT_EQ(fatalStop(FatalError(ErrorCode::kSubscriptOutOfRange), stop), 255);
  EXPECT_THAT(out_.text(), MatchesRegex("\r\nSubscript out of range in module volmera  at address "
                                        "[0-9A-F]{4}:[0-9A-F]{4}\r\n"));
  EXPECT_FALSE(channels_.isOpen(1));
  // The 16 bytes are exactly "half a statement": the stop writes out what was printed and adds no
  // line end.
  EXPECT_EQ(std::filesystem::file_size(dir_ / "dados.txt"), 16u);
  EXPECT_EQ(keys_.left(), 2u);
  EXPECT_TRUE(pauses_.empty());
}

TEST_F(FatalStopTest, AFailingCloseGetsItsOwnReport) {
  printToResultsFile("x", Separator::kEnd);
  // The failing write comes only when the stop closes the channel, so Overflow is reported first
  // and Disk full second, and the status stays 255.
  fs_.failCall(FileOperation::kWrite, 1, ENOSPC);
  StopContext stop = context(false);
  EXPECT_EQ(fatalStop(FatalError(ErrorCode::kOverflow), stop), 255);
  EXPECT_THAT(out_.text(),
              MatchesRegex("\r\nOverflow in module volmera  at address [0-9A-F:]{9}\r\n"
                           "\r\nDisk full in module volmera  at address [0-9A-F:]{9}\r\n"));
}

TEST_F(FatalStopTest, AtTheTerminalTheStopWaitsForOneKey) {
  StopContext stop = context(true);
  EXPECT_EQ(fatalStop(FatalError(ErrorCode::kOverflow), stop), 255);
  // Of the two line ends in a row, the first closes the report and the second opens the prompt.
  EXPECT_THAT(out_.text(), MatchesRegex("\r\nOverflow in module volmera  at address [0-9A-F:]{9}"
                                        "\r\n\r\nHit any key to return to system\r\n"));
  EXPECT_EQ(keys_.left(), 1u);
  // One discard before the key is taken and one after it.
  EXPECT_EQ(keys_.discards(), 2);
  // The prompt is on show for the whole pause, and the keys typed during it are discarded after.
  ASSERT_EQ(pauses_.size(), 1u);
  EXPECT_EQ(pauses_[0].duration, std::chrono::milliseconds(200));
  EXPECT_THAT(pauses_[0].shown, ::testing::EndsWith("\r\nHit any key to return to system"));
  // Zero here means that the first discard came after the pause; a discard made earlier would let
  // a key typed during the pause answer the prompt.
  EXPECT_EQ(pauses_[0].discardsBefore, 0);
}

TEST_F(FatalStopTest, ASignalDuringThePromptEndsTheWaitButNotTheStop) {
  // The first discard now throws, so no key is taken. Both stops must still write the closing line
  // end and return their own status, 255 and 0, not 143.
  keys_.signal();
  StopContext stop = context(true);
  EXPECT_EQ(fatalStop(FatalError(ErrorCode::kOverflow), stop), 255);
  EXPECT_EQ(breakStop(stop), 0);
  EXPECT_THAT(out_.text(), ::testing::EndsWith("*Break*\r\nHit any key to return to system\r\n"));
}

TEST_F(FatalStopTest, BreakWritesWhereTheCursorStandsAndEndsWithZero) {
  console_.write("\xA8N\xA7 de dados? 12");
  StopContext redirected = context(false);
  EXPECT_EQ(breakStop(redirected), 0);
  EXPECT_EQ(out_.text(), "\xA8N\xA7 de dados? 12*Break*");
  StopContext terminal = context(true);
  EXPECT_EQ(breakStop(terminal), 0);
  // The output still holds the first break, so only its end is compared.
  EXPECT_THAT(out_.text(), ::testing::EndsWith("*Break*\r\nHit any key to return to system\r\n"));
}

TEST_F(FatalStopTest, ASignalClosesTheFileWithItsBufferAndGives128PlusTheSignal) {
  printToResultsFile("block", Separator::kEnd);
  // Built as for a terminal on purpose: the empty output below then shows that a signal skips the
  // prompt even there.
  StopContext stop = context(true);
  EXPECT_EQ(terminationStop(15, stop), 143);
  // Five letters of "block" and the two bytes of the line end that kEnd adds.
  EXPECT_EQ(std::filesystem::file_size(dir_ / "dados.txt"), 7u);
  EXPECT_EQ(out_.text(), "");
}

}  // namespace
}  // namespace dados
