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
// A byte from a batch never waits. Before every byte (at hand or not) a termination signal that
// came ends the step with TerminationRequest, and so does one that interrupts a wait.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace dados {

class InputBytes {
 public:
  // REQUIRES: `fd` is open for reading and stays open while this object lives.
  explicit InputBytes(int fd);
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
  // Waits until the input has a byte or has ended.
  void waitForInput();

  static constexpr size_t kBatchBytes = 4096;

  int fd_;
  Kind kind_;
  int copyFds_[2] = {-1, -1};  // the pipe that a pipe's batch is copied into: read end, write end
  std::array<uint8_t, kBatchBytes> batch_;
  size_t taken_ = 0;  // bytes of the batch already taken
  size_t size_ = 0;   // bytes in the batch
};

}  // namespace dados
