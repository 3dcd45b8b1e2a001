// The bytes of redirected standard input, taken one at a time and read ahead where that can be
// undone.
//
// Another program may read the same input after this one: the editor started in between, whoever
// reads after the run. It must find exactly the bytes this one has not taken, as if they had been
// read one by one. So a batch is read ahead only where the bytes not taken can be left in place:
//   - a regular file is read a batch at a time, and its offset is moved back over the bytes not
//     taken;
//   - a pipe is copied without being consumed (tee), and only the bytes taken are consumed;
//   - anything else (a terminal, a device, a socket) is read a byte at a time, as a pipe that
//     cannot be copied.
// handOver() does that giving back (the destructor too); the next byte after it is read afresh.
// A byte from a batch never waits; a termination signal that came before it ends the step with
// TerminationRequest all the same. Only when a new batch must be waited for is the input waited
// on, through waitForDescriptor (stops/descriptor_wait.h): a termination signal that came before
// the wait, that comes just as it begins or that interrupts it ends the step too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "stops/termination_signal.h"

namespace dados {

class InputBytes {
 public:
  // REQUIRES: `fd` is open for reading and stays open while this object lives. `termination`
  // tells of a termination signal (a test's own check in place of the handlers' record).
  explicit InputBytes(int fd, TerminationCheck termination = pendingTerminationSignal);
  ~InputBytes();
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;

  // The next byte, waiting for it when none is at hand; nullopt at the end of the input (or an
  // input that cannot be read any more).
  std::optional<uint8_t> next();

  // True when the next byte is at hand: next() will not wait for it.
  bool nextIsAtHand();

  // Gives back every byte read ahead and not taken.
  void handOver();

 private:
  enum class Kind : uint8_t { kFile, kPipe, kOneByOne };
  enum class Batch : uint8_t { kBytes, kNothingYet, kEnd };

  // A new batch after the last one was all taken; kNothingYet only when `wait` is false.
  Batch readBatch(bool wait);
  Batch readFileBatch();
  Batch copyPipeBatch(bool wait);
  Batch readOneByte();
  // Consumes from the pipe the bytes taken from the current batch and forgets the batch.
  void consumeTaken();
  // Waits until the input has a byte or has ended, or a signal is handled (the caller tries
  // again then); a termination signal ends it with TerminationRequest.
  void waitForInput();
  void throwIfSignalled() const;

  static constexpr size_t kBatchBytes = 4096;

  int fd_;
  TerminationCheck termination_;
  Kind kind_;
  int copyFds_[2] = {-1, -1};  // the pipe that a pipe's batch is copied into: read end, write end
  std::array<uint8_t, kBatchBytes> batch_;
  size_t taken_ = 0;  // bytes of the batch already taken
  size_t size_ = 0;   // bytes in the batch
};

}  // namespace dados
