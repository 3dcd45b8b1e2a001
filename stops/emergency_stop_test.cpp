/*
 * Checks the exit status of emergencyStop with a stop registered, with none, with one that fails
 * itself and with one already destroyed.
 */
#include "stops/emergency_stop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

namespace dados {
namespace {

// Each case ends its process: run in a child.
TEST(EmergencyStopDeathTest, RunsTheRegisteredStopAndEndsWithItsStatus) {
  EXPECT_EXIT(
      {
        EmergencyStop stop([](const FatalError& error) {
          std::fprintf(stderr, "stop: %s\n", error.what());
          std::fflush(stderr);
          return 77;
        });
        emergencyStop(ErrorCode::kOutOfMemory);
      },
      testing::ExitedWithCode(77), "^stop: Out of memory\n$");
}

TEST(EmergencyStopDeathTest, WithoutAStopOrFromInsideItTheStatusIs255) {
  EXPECT_EXIT(emergencyStop(ErrorCode::kOutOfMemory), testing::ExitedWithCode(255), "");
  // The inner call finds the stop already running and exits with 255, so the lambda never has to
  // return a status.
  EXPECT_EXIT(
      {
        EmergencyStop stop([](const FatalError&) -> int {
          emergencyStop(ErrorCode::kOutOfMemory);  // the stop itself runs out
        });
        emergencyStop(ErrorCode::kOutOfMemory);
      },
      testing::ExitedWithCode(255), "");
  // The inner scope ends the registration first; a pointer left behind would call a destroyed
  // stop.
  EXPECT_EXIT(
      {
        {
          EmergencyStop gone([](const FatalError&) { return 77; });
        }
        emergencyStop(ErrorCode::kOutOfMemory);
      },
      testing::ExitedWithCode(255), "");
}

}  // namespace
}  // namespace dados
