// A scripted KeySource for tests.
//
// Keys are queued in the order the user presses them. A key queued as "waiting" was already in
// the type-ahead buffer when the editor took the key before it, so waitingAnswerKey() hands it
// out; any other key is only handed out by a wait. When the script is used up, every wait throws
// FatalError(kInputPastEndOfFile), as the end of redirected input does. The source records how
// many waits it served and how many keys were discarded, and can run a check before each wait.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "console/key.h"
#include "console/key_source.h"
#include "stops/fatal_error.h"

namespace dados {

class FakeKeySource : public KeySource {
 public:
  // Keys pressed one after another, each found by a wait.
  FakeKeySource& press(Key key) {
    script_.push_back({key, false});
    return *this;
  }
  // Bytes with their key-table meanings, each found by a wait.
  FakeKeySource& type(std::string_view bytes) {
    for (char byte : bytes) press(keyForByte(static_cast<uint8_t>(byte)));
    return *this;
  }
  // Keys already waiting behind the key queued before them.
  FakeKeySource& pressWaiting(Key key) {
    script_.push_back({key, true});
    return *this;
  }
  FakeKeySource& typeWaiting(std::string_view bytes) {
    for (char byte : bytes) pressWaiting(keyForByte(static_cast<uint8_t>(byte)));
    return *this;
  }

  // Runs before every wait (nextAnswerKey, nextKeyByte), e.g. to check what is on the screen.
  void setBeforeWait(std::function<void()> check) { beforeWait_ = std::move(check); }

  Key nextAnswerKey() override { return take(); }

  std::optional<Key> waitingAnswerKey() override {
    if (script_.empty() || !script_.front().waiting) return std::nullopt;
    const Key key = script_.front().key;
    script_.pop_front();
    return key;
  }

  uint8_t nextKeyByte() override { return take().byte; }

  void discardWaiting() override {
    while (!script_.empty() && script_.front().waiting) {
      script_.pop_front();
      ++discarded_;
    }
  }

  int waits() const { return waits_; }
  int discarded() const { return discarded_; }
  size_t keysLeft() const { return script_.size(); }

 private:
  struct Entry {
    Key key;
    bool waiting;
  };

  Key take() {
    ++waits_;
    if (beforeWait_) beforeWait_();
    if (script_.empty()) throw FatalError(ErrorCode::kInputPastEndOfFile);
    const Key key = script_.front().key;
    script_.pop_front();
    return key;
  }

  std::deque<Entry> script_;
  std::function<void()> beforeWait_;
  int waits_ = 0;
  int discarded_ = 0;
};

}  // namespace dados
