/*
 * Tests LineKeyboard in two settings. Over a fake source without a terminal (-1), a hook throws
 * signals at the wait, which shows the ones that become keys and the ones that pass through. Over
 * a pseudo-terminal pair, the test writes to the master as the user's keyboard while LineKeyboard
 * sets and reads the slave, so the system's real line editing takes part.
 */
#include "console/line_keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console/byte_key_source.h"
#include "console/fake_key_source.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

constexpr Key kBreakKey{KeyAction::kBreak, 3};

// Throws the request at the next wait of `keys`, as a signal during a read does.
void signalAtNextWait(FakeKeySource& keys, int signal) {
  keys.setBeforeWait([signal] { throw TerminationRequest(signal); });
}

TEST(LineKeyboard, TheTerminalsBreakSignalIsTheBreakKeyOfAnAnswer) {
  FakeKeySource lines;
  lines.type("7\r");
  LineKeyboard keyboard(lines, -1);
  EXPECT_EQ(keyboard.nextAnswerKey(), typedKey('7'));
  EXPECT_EQ(keyboard.nextAnswerKey().action, KeyAction::kEnter);
  signalAtNextWait(lines, SIGINT);
  EXPECT_EQ(keyboard.nextAnswerKey(), kBreakKey);
  EXPECT_EQ(keyboard.nextKeyByte(), 3) << "Ctrl-C is an ordinary key of a one-key answer";
}

TEST(LineKeyboard, OtherSignalsAndTheEndOfInputStillEndTheRun) {
  FakeKeySource lines;
  LineKeyboard keyboard(lines, -1);
  EXPECT_THROW(keyboard.nextAnswerKey(), FatalError);
  signalAtNextWait(lines, SIGTERM);
  EXPECT_THROW(keyboard.nextAnswerKey(), TerminationRequest);
  EXPECT_THROW(keyboard.nextKeyByte(), TerminationRequest);
}

// A pseudo-terminal whose far side the test types on.
class LineKeyboardTerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    // O_NOCTTY keeps the pair from becoming the test process's controlling terminal.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    // grantpt and unlockpt must come before the slave is opened.
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
  }
  void TearDown() override {
    ::close(slave_);
    ::close(master_);
  }
  tcflag_t localModes() const {
    termios modes{};
    ::tcgetattr(slave_, &modes);
    return modes.c_lflag;
  }
  void type(const std::string& text) const {
    ASSERT_EQ(::write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  int master_ = -1;
  int slave_ = -1;
};

TEST_F(LineKeyboardTerminalTest, TheTerminalEditsLinesWhileItRunsAndGetsItsModesBack) {
  // Raw mode clears ICANON, ECHO and ISIG first, so finding them set inside the block and clear
  // after it shows both the change and the restoring.
  termios raw{};
  ::tcgetattr(slave_, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave_, TCSANOW, &raw);
  const tcflag_t lineEditing = ICANON | ECHO | ISIG;
  {
    // Declared before the keyboard, which refers to it and so must be destroyed first.
    ByteKeySource bytes(slave_);
    LineKeyboard keyboard(bytes, slave_);
    EXPECT_EQ(localModes() & lineEditing, lineEditing);
    // The terminal's own erase key edits the line before the program sees it.
    type(
        "12\x7f"
        "3\n");
    // The erase byte 0x7f removes the 2, so 1, 2, erase, 3 arrives as 13.
    EXPECT_EQ(keyboard.nextAnswerKey(), typedKey('1'));
    EXPECT_EQ(keyboard.nextAnswerKey(), typedKey('3'));
    EXPECT_EQ(keyboard.nextAnswerKey().action, KeyAction::kEnter);
  }
  EXPECT_EQ(localModes() & lineEditing, 0u);
}

TEST_F(LineKeyboardTerminalTest, AOneKeyAnswerTakesTheFirstByteAndDropsTheRestOfTheLine) {
  ByteKeySource bytes(slave_);
  LineKeyboard keyboard(bytes, slave_);
  type("s tail\n");
  EXPECT_EQ(keyboard.nextKeyByte(), 's');
  // Had " tail" stayed queued, the second answer would be the blank after s, not n.
  type("n\n");
  EXPECT_EQ(keyboard.nextKeyByte(), 'n');
}

}  // namespace
}  // namespace dados
