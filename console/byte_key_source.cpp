#include "console/byte_key_source.h"

#include "stops/fatal_error.h"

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
  const std::optional<uint8_t> byte = input_.next();
  // The end of the input, or an input that cannot be read any more: either way no key comes.
  if (!byte) throw FatalError(ErrorCode::kInputPastEndOfFile);
  afterCarriageReturn_ = *byte == kCarriageReturn;
  return *byte;
}

}  // namespace dados
