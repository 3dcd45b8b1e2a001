#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "console/byte_key_source.h"
#include "console/output_stream.h"
#include "stops/fatal_error.h"
#include "stops/signal_after_look.h"
#include "stops/termination_signal.h"

namespace dados {
namespace {

// Run in a child process: the recorded signal would otherwise stay with every later test.
// Standard output whose reader has gone (`volmera | head`) must not kill the process with the
// results file's buffer unwritten: the write fails, and the next wait ends the run like a signal
// from outside, through the stop that closes the file.
TEST(TerminationSignalDeathTest, AClosedOutputEndsTheNextWaitInsteadOfTheProcess) {
  EXPECT_EXIT(
      {
        installTerminationHandlers();
        int output[2];
        int input[2];
        if (::pipe(output) != 0 || ::pipe(input) != 0) _exit(3);
        ::close(output[0]);
        {
          FdOutputStream stream(output[1]);
          stream.write("VOLMERA");
          stream.flush();
        }
        ByteKeySource source(input[0]);
        int status = 1;
        try {
          source.nextAnswerKey();
        } catch (const TerminationRequest& request) {
          status = request.signal() == SIGPIPE ? 42 : 2;
        }
        _exit(status);
      },
      testing::ExitedWithCode(42), "");
}

// Standard output whose reader takes nothing: the blocked write ends when a termination signal
// comes (here the alarm), instead of waiting for ever.
TEST(TerminationSignalDeathTest, ASignalEndsAWriteThatWaitsOnStandardOutput) {
  EXPECT_EXIT(
      {
        installTerminationHandlers();
        int output[2];
        if (::pipe(output) != 0) _exit(3);
        FdOutputStream stream(output[1]);
        ::alarm(1);
        stream.write(std::string(1 << 20, 'x'));  // far more than a pipe holds
        stream.flush();
        _exit(pendingTerminationSignal() == SIGALRM ? 42 : 2);
      },
      testing::ExitedWithCode(42), "");
}

// Fills the pipe whose writing end is `fd` until it takes nothing more.
void fillPipe(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const std::string chunk(4096, 'f');
  while (::write(fd, chunk.data(), chunk.size()) > 0) {
  }
  ::fcntl(fd, F_SETFL, flags);
}

// The bytes waiting in the pipe whose reading end is `fd`.
std::string drainPipe(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::fcntl(fd, F_SETFL, flags);
  return bytes;
}

// A termination signal just after the stream last looked, before its wait for room began, on an
// output whose reader takes nothing: the wait ends at once. A wait that missed the signal would
// go on until the alarm ends it.
TEST(TerminationSignalDeathTest, ASignalJustBeforeAWriteWaitsEndsIt) {
  EXPECT_EXIT(
      {
        installTerminationHandlers();
        ::alarm(5);
        int output[2];
        if (::pipe(output) != 0) _exit(3);
        fillPipe(output[1]);
        FdOutputStream stream(output[1], signalAfterTheFirstLook(SIGTERM));
        stream.write("VOLMERA");
        stream.flush();
        _exit(pendingTerminationSignal() == SIGTERM ? 42 : pendingTerminationSignal());
      },
      testing::ExitedWithCode(42), "");
}

// After a termination signal the output goes on while the reader takes it at once, so that the
// stop's last lines are seen; a reader that takes nothing then ends all output, and nothing waits
// for it. Each case in a child process, ended by the alarm if it waits.
TEST(TerminationSignalDeathTest, AfterATerminationOutputGoesOnOnlyWhileTheReaderTakesIt) {
  const std::string large(3 * FdOutputStream::kBufferSize + 100, 'L');
  const struct {
    const char* what;
    bool fullBefore;  // the reader had taken nothing when the termination came
    std::string then;
    std::string read;  // what the reader finds after draining the pipe, then `then` written
  } cases[] = {
      {"a reader with room: every buffer", false, large, large + "FIN"},
      {"a reader that takes nothing: dropped, later output too", true, large, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          ::alarm(5);
          int output[2];
          if (::pipe(output) != 0) _exit(3);
          if (c.fullBefore) fillPipe(output[1]);
          FdOutputStream stream(output[1], [] { return SIGTERM; });
          stream.write(c.then);
          stream.flush();
          const bool full = c.fullBefore && drainPipe(output[0]).size() > 0;
          stream.write("FIN");
          stream.flush();
          const std::string read = drainPipe(output[0]);
          _exit(read == c.read && full == c.fullBefore ? 42 : 2);
        },
        testing::ExitedWithCode(42), "");
  }
}

}  // namespace
}  // namespace dados
