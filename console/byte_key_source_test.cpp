/*
 * Drives a ByteKeySource over real pipes and a socket and checks which keys come out, which bytes
 * stay unread and how a wait ends. A test fills an InputPipe, builds the source on its reading end
 * and asks for keys; once the writing end is closed, running out of bytes shows up as a
 * FatalError. Waits are tested with the writing end left open, while a second thread or a prepared
 * termination check supplies the byte or the signal. Tests that install signal handlers run in a
 * child process and report through its exit status, where 42 stands for the expected outcome.
 */
#include "console/byte_key_source.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "stops/fatal_error.h"
#include "stops/signal_after_look.h"
#include "stops/termination_signal.h"

namespace dados {
namespace {

// A pipe holding the given bytes; its writing end is closed unless kept open.
class InputPipe {
 public:
  // The bytes are written before anyone reads, so they must fit in the pipe's own buffer; more
  // would block here for good.
  explicit InputPipe(const std::string& bytes, bool keepOpen = false) {
    if (::pipe(fds_) != 0) ADD_FAILURE() << "pipe";
    write(bytes);
    // With no writer left, a reader that has taken the last byte meets the end of the input
    // instead of waiting.
    if (!keepOpen) closeWriter();
  }
  ~InputPipe() {
    ::close(fds_[0]);
    closeWriter();
  }
  int reader() const { return fds_[0]; }
  void write(const std::string& bytes) {
    if (::write(fds_[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      ADD_FAILURE();
  }
  void closeWriter() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    // The -1 lets the destructor call this again after the constructor or a test has closed the
    // end; a second close of the old number could hit a descriptor opened since.
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

constexpr Key kEnterCr{KeyAction::kEnter, 13};
constexpr Key kEnterLf{KeyAction::kEnter, 10};

// The answer keys up to the end of the input.
std::vector<Key> answerKeys(const std::string& bytes) {
  InputPipe input(bytes);
  ByteKeySource source(input.reader());
  std::vector<Key> keys;
  try {
    // Only an exception leaves this loop. For "1\r\n" the third call drops the LF, asks for
    // another byte and meets the end, so two keys are returned.
    for (;;) keys.push_back(source.nextAnswerKey());
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::kInputPastEndOfFile);
  }
  return keys;
}

struct AnswerCase {
  const char* name;
  // A std::string keeps its length, so a case can contain a zero byte if it is built with an
  // explicit size.
  std::string bytes;
  std::vector<Key> keys;
};

TEST(ByteKeySourceTest, AnswerKeysFollowTheKeyTableAndLineEnds) {
  // In "\r\n\n" the first LF is dropped and, not being a CR itself, clears the flag, so the second
  // LF accepts. The 1Ah literal is split because a hex escape would otherwise take in the digit 5
  // that follows.
  const AnswerCase cases[] = {
      {"CR accepts", "12\r", {typedKey('1'), typedKey('2'), kEnterCr}},
      {"LF after CR dropped", "1\r\n2\r\n", {typedKey('1'), kEnterCr, typedKey('2'), kEnterCr}},
      {"LF alone accepts", "3\n6\n", {typedKey('3'), kEnterLf, typedKey('6'), kEnterLf}},
      {"LF LF is two answers", "\n\n", {kEnterLf, kEnterLf}},
      {"CR CR is two answers", "\r\r", {kEnterCr, kEnterCr}},
      {"LF CR is two answers", "\n\r", {kEnterLf, kEnterCr}},
      {"CR LF LF is two answers", "\r\n\n", {kEnterCr, kEnterLf}},
      {"1Ah is a typed character",
       "\x1A"
       "5\r",
       {typedKey(0x1A), typedKey('5'), kEnterCr}},
      {"control bytes are commands",
       "\x08\x1B\x03\x12",
       {{KeyAction::kBackspace, 8},
        {KeyAction::kEraseAnswer, 27},
        {KeyAction::kBreak, 3},
        {KeyAction::kToggleInsert, 18}}},
      {"high bytes are typed as they are",
       "\xA4\xFF\r",
       {typedKey(0xA4), typedKey(0xFF), kEnterCr}},
      {"a zero byte beeps", std::string("\0\r", 2), {{KeyAction::kBeep, 0}, kEnterCr}},
      {"nothing", "", {}},
  };
  for (const AnswerCase& c : cases) {
    EXPECT_EQ(answerKeys(c.bytes), c.keys) << c.name;
  }
}

TEST(ByteKeySourceTest, OneKeyAnswerTakesTheNextByteAsItIs) {
  InputPipe input("7\r\n\nS");
  ByteKeySource source(input.reader());
  EXPECT_EQ(source.nextAnswerKey(), typedKey('7'));
  EXPECT_EQ(source.nextAnswerKey(), kEnterCr);
  // nextKeyByte() does not consult the CR flag; nextAnswerKey() would have skipped this LF and
  // accepted on the next one.
  EXPECT_EQ(source.nextKeyByte(), '\n');  // the LF of the CR LF pair
  EXPECT_EQ(source.nextKeyByte(), '\n');
  EXPECT_EQ(source.nextKeyByte(), 'S');
}

TEST(ByteKeySourceTest, NothingIsWaitingAndDiscardingDropsNothing) {
  InputPipe input("42");
  ByteKeySource source(input.reader());
  // Both bytes are already in the pipe here, yet they must not be reported as type-ahead.
  EXPECT_EQ(source.waitingAnswerKey(), std::nullopt);
  source.discardWaiting();
  EXPECT_EQ(source.nextAnswerKey(), typedKey('4'));
  EXPECT_EQ(source.waitingAnswerKey(), std::nullopt);
  EXPECT_EQ(source.nextKeyByte(), '2');
}

TEST(ByteKeySourceTest, EndOfInputStopsBothKindsOfWait) {
  InputPipe input("\r");
  ByteKeySource source(input.reader());
  EXPECT_EQ(source.nextAnswerKey(), kEnterCr);
  try {
    source.nextKeyByte();
    ADD_FAILURE() << "no stop at the end of the input";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::kInputPastEndOfFile);
  }
  // The first throw does not use up the end: a later wait of the other kind has to stop in the
  // same way.
  try {
    source.nextAnswerKey();
    ADD_FAILURE() << "no stop at the end of the input";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::kInputPastEndOfFile);
  }
}

TEST(ByteKeySourceTest, ReadsNoByteAheadOfTheKeyItReturns) {
  InputPipe input("1\r\nrest");
  {
    // Two keys take "1" and CR. The LF stays in the pipe, because it is dropped only when a
    // further answer key is asked for.
    ByteKeySource source(input.reader());
    source.nextAnswerKey();
    source.nextAnswerKey();
  }
  char left[8] = {};
  // Of the 7 bytes 5 are left; the array has room for 8, so a surplus would show in the count too.
  EXPECT_EQ(::read(input.reader(), left, sizeof left), 5);
  EXPECT_EQ(std::string(left, 5), "\nrest");
}

TEST(ByteKeySourceTest, ANonBlockingInputIsWaitedForNotTakenAsItsEnd) {
  InputPipe input("", true);
  ::fcntl(input.reader(), F_SETFL, ::fcntl(input.reader(), F_GETFL) | O_NONBLOCK);
  // The delay lets the source find the pipe empty first. A non-blocking read then fails with
  // EAGAIN, which must not be confused with the zero bytes that mark the end.
  std::thread writer([&input] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    input.write("7");
  });
  ByteKeySource source(input.reader());
  EXPECT_EQ(source.nextAnswerKey(), typedKey('7'));
  writer.join();
}

void sendLater(pthread_t target, int signal, std::chrono::milliseconds delay) {
  std::this_thread::sleep_for(delay);
  // Aimed at one thread, so that the signal interrupts the thread that is waiting and not the
  // helper that sends it.
  pthread_kill(target, signal);
}

// Run in a child process: the recorded signal would otherwise stay with every later test.
TEST(ByteKeySourceDeathTest, TerminationSignalEndsTheWait) {
  EXPECT_EXIT(
      {
        installTerminationHandlers();
        InputPipe input("", /*keepOpen=*/true);
        ByteKeySource source(input.reader());
        std::thread killer(sendLater, pthread_self(), SIGTERM, std::chrono::milliseconds(50));
        int status = 1;
        try {
          source.nextAnswerKey();
        } catch (const TerminationRequest& request) {
          // The status stays 1 if a key came back without any exception, and 2 means a request
          // that carried another signal.
          status = request.signal() == SIGTERM ? 42 : 2;
        }
        killer.join();
        _exit(status);
      },
      testing::ExitedWithCode(42), "");
}

enum class EmptyInput { kPipe, kSocket };

// The reading end of an input that has no byte and never ends (its writing end is left open).
int emptyInputKeptOpen(EmptyInput kind) {
  int ends[2] = {-1, -1};
  const int made =
      kind == EmptyInput::kPipe ? ::pipe(ends) : ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
  // Neither end is closed by the caller; both last until the child process exits.
  return made == 0 ? ends[0] : -1;
}

// A termination signal just after the source last looked, before its wait began. No byte ever
// comes: a wait that missed the signal would go on until the alarm ends it. A pipe is copied a
// batch at a time and a socket read a byte at a time: each path waits in its own place.
TEST(ByteKeySourceDeathTest, ASignalJustBeforeTheWaitEndsItAtOnce) {
  for (const EmptyInput kind : {EmptyInput::kPipe, EmptyInput::kSocket}) {
    // SIGALRM keeps its default action, so a missed signal kills the child after 5 seconds and
    // fails the test instead of hanging it.
    EXPECT_EXIT(
        {
          installTerminationHandlers();
          ::alarm(5);
          ByteKeySource source(emptyInputKeptOpen(kind), signalAfterTheFirstLook(SIGTERM));
          int status = 1;
          try {
            source.nextAnswerKey();
          } catch (const TerminationRequest& request) {
            status = request.signal() == SIGTERM ? 42 : request.signal();
          }
          _exit(status);
        },
        testing::ExitedWithCode(42), "")
        << (kind == EmptyInput::kPipe ? "pipe" : "socket");
  }
}

// A real handler is needed: a signal set to SIG_IGN would not interrupt a system call at all.
void ignoreSignal(int) {}

// The handler is installed without SA_RESTART, so a blocked read returns EINTR to the source,
// which has to go on waiting.
TEST(ByteKeySourceDeathTest, OtherInterruptionsAreRetried) {
  EXPECT_EXIT(
      {
        struct sigaction action {};
        action.sa_handler = ignoreSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(SIGUSR1, &action, nullptr);
        InputPipe input("", /*keepOpen=*/true);
        ByteKeySource source(input.reader());
        const pthread_t reader = pthread_self();
        std::thread helper([&] {
          // The signal comes at about 50 ms and the byte at about 100 ms, so the interrupted wait
          // has nothing to return yet.
          sendLater(reader, SIGUSR1, std::chrono::milliseconds(50));
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          input.write("9");
        });
        const Key key = source.nextAnswerKey();
        helper.join();
        _exit(key == typedKey('9') ? 42 : 1);
      },
      testing::ExitedWithCode(42), "");
}

}  // namespace
}  // namespace dados
