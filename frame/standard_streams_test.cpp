#include "frame/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace dados {
namespace {

// Run in a child process, which may close its own standard streams. A program started with
// standard output closed (`volmera >&-`) would otherwise open the results file as descriptor 1,
// and every console byte would go into the file.
TEST(OpenMissingStandardStreamsDeathTest, AClosedStreamIsNoFreeDescriptorAfterwards) {
  for (const int closed : {STDIN_FILENO, STDOUT_FILENO}) {
    EXPECT_EXIT(
        {
          ::close(closed);
          openMissingStandardStreams();
          const int file = ::open("/dev/null", O_WRONLY);
          const bool usable = closed == STDOUT_FILENO ? ::write(closed, "x", 1) == 1
                                                      : ::fcntl(closed, F_GETFD) != -1;
          _exit(file != closed && usable ? 42 : 1);
        },
        testing::ExitedWithCode(42), "")
        << "closed descriptor " << closed;
  }
}

}  // namespace
}  // namespace dados
