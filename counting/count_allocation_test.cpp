#include "counting/count_allocation.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "counting/count.h"

namespace dados {
namespace {

constexpr int kHandlerStatus = 42;
constexpr rlim_t kAddressSpace = rlim_t{512} << 20;

[[noreturn]] void endWithHandlerStatus() { _exit(kHandlerStatus); }

void limitAddressSpace() {
  const rlimit limit{kAddressSpace, kAddressSpace};
  setrlimit(RLIMIT_AS, &limit);
}

// In a child process with a small address space: a number of a gigabyte cannot be allocated, and
// the handler, not the library's abort, ends the process.
TEST(CountAllocationDeathTest, AFailedAllocationCallsTheHandler) {
  EXPECT_EXIT(
      {
        useCountAllocation(endWithHandlerStatus);
        limitAddressSpace();
        Count small = 12345;
        small *= small;
        Count huge;
        mpz_realloc2(huge.get_mpz_t(), mp_bitcnt_t{1} << 33);
        _exit(small == 152399025 ? 0 : 1);
      },
      testing::ExitedWithCode(kHandlerStatus), "");
}

TEST(CountAllocation, NumbersWorkWithTheProgramsOwnFunctions) {
  useCountAllocation(endWithHandlerStatus);
  Count power;
  mpz_ui_pow_ui(power.get_mpz_t(), 3, 4000);
  Count back = power / 3;
  back *= 3;
  EXPECT_EQ(back, power);
  EXPECT_EQ(mpz_sizeinbase(power.get_mpz_t(), 3), 4001u);
}

}  // namespace
}  // namespace dados
