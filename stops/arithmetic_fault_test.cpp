/*
 * Checks the mapping of si_code values with a table, then causes a real division by zero inside a
 * watched run and looks at what the stop receives. A run without a fault shows that the stop is
 * left alone and the earlier SIGFPE handler is back afterwards.
 */
#include "stops/arithmetic_fault.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <climits>

namespace dados {
namespace {

TEST(ArithmeticFaultCode, MapsEveryKindToItsMessage) {
  const struct {
    int siCode;
    ErrorCode code;
  } cases[] = {
      {FPE_INTDIV, ErrorCode::kDivisionByZero},     {FPE_FLTDIV, ErrorCode::kDivisionByZero},
      {FPE_INTOVF, ErrorCode::kOverflow},           {FPE_FLTOVF, ErrorCode::kOverflow},
      {FPE_FLTINV, ErrorCode::kOverflow},           {FPE_FLTSUB, ErrorCode::kIllegalFunctionCall},
      {FPE_FLTRES, ErrorCode::kIllegalFunctionCall}};
  for (const auto& c : cases) EXPECT_EQ(arithmeticFaultCode(c.siCode), c.code) << c.siCode;
}

int divide(int a, int b) {
  // volatile makes the divisor a value read at run time, so the compiler cannot work out the
  // division by zero in advance or remove it.
  volatile int divisor = b;
  return a / divisor;
}

TEST(RunCatchingArithmeticFaults, AnIntegerDivisionByZeroEndsTheRunThroughTheStop) {
  ErrorCode seen = ErrorCode::kNone;
  // divide does not return here: the handler jumps out of it, and the 255 from the stop becomes
  // the status.
  const int status = runCatchingArithmeticFaults([] { return divide(7, 0); },
                                                 [&](const FatalError& error) {
                                                   seen = error.code();
                                                   return 255;
                                                 });
  EXPECT_EQ(status, 255);
  EXPECT_EQ(seen, ErrorCode::kDivisionByZero);
}

TEST(RunCatchingArithmeticFaults, ARunWithoutFaultsReturnsItsOwnStatus) {
  struct sigaction before {};
  // With a null new action, sigaction only reports the handler in place and changes nothing.
  sigaction(SIGFPE, nullptr, &before);
  bool stopped = false;
  EXPECT_EQ(runCatchingArithmeticFaults([] { return divide(8, 2); },
                                        [&](const FatalError&) {
                                          stopped = true;
                                          return 255;
                                        }),
            4);
  EXPECT_FALSE(stopped);
  // The handler is gone again: the one in place before is back.
  struct sigaction after {};
  sigaction(SIGFPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace dados
