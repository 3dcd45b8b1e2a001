#include "console/byte_key_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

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
  uint8_t byte = 0;
  for (;;) {
    // A signal that came while the program was busy ends the run before it waits.
    throwIfTerminationRequested();
    const ssize_t n = ::read(fd_, &byte, 1);
    if (n == 1) break;
    if (n < 0 && errno == EINTR) {
      throwIfTerminationRequested();
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // An input inherited in non-blocking mode: wait until a byte (or its end) is there.
      pollfd ready{fd_, POLLIN, 0};
      ::poll(&ready, 1, -1);
      continue;
    }
    // The end of the input, or an input that cannot be read any more: either way no key comes.
    // A signal that came with it (a hang-up closes the input too) decides how the run ends.
    throwIfTerminationRequested();
    throw FatalError(ErrorCode::kInputPastEndOfFile);
  }
  afterCarriageReturn_ = byte == kCarriageReturn;
  return byte;
}

}  // namespace dados
