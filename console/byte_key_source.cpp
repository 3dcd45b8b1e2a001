#include "console/byte_key_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "stops/descriptor_wait.h"
#include "stops/fatal_error.h"
#include "stops/termination_signal.h"

namespace dados {
namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;

}  // namespace

Key ByteKeySource::nextAnswerKey() {
  for (;;) {
    const bool afterCarriageReturn = afterCarriageReturn_;
    const uint8_t byte = nextByte();
    if (byte != kLineFeed) return keyForByte(byte);
    if (!afterCarriageReturn) return Key{KeyAction::kEnter, byte};
  }
}

uint8_t ByteKeySource::nextKeyByte() { return nextByte(); }

uint8_t ByteKeySource::nextByte() {
  const auto signalled = [this] { return termination_ && termination_() != 0; };
  const auto throwIfSignalled = [this] {
    if (const int signal = termination_ ? termination_() : 0; signal != 0) {
      throw TerminationRequest(signal);
    }
  };
  uint8_t byte = 0;
  for (;;) {
    // A signal that came while the program was busy, or that comes as the wait begins, ends the
    // run before it reads. The read after a wait that found a byte (or the end) does not wait,
    // unless another reader of the same input took that byte first.
    if (waitForDescriptor(fd_, POLLIN, kWaitWithoutEnd, signalled) ==
        DescriptorWait::kInterrupted) {
      throwIfSignalled();
      continue;  // another signal (a continue after a stop)
    }
    const ssize_t n = ::read(fd_, &byte, 1);
    if (n == 1) break;
    // Interrupted, or an input inherited in non-blocking mode whose byte was taken: wait again.
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    // The end of the input, or an input that cannot be read any more: either way no key comes.
    // A signal that came with it (a hang-up closes the input too) decides how the run ends.
    throwIfSignalled();
    throw FatalError(ErrorCode::kInputPastEndOfFile);
  }
  afterCarriageReturn_ = byte == kCarriageReturn;
  return byte;
}

}  // namespace dados
