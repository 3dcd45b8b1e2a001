#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "console/byte_key_source.h"
#include "console/output_stream.h"
#include "stops/fatal_error.h"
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

}  // namespace
}  // namespace dados
