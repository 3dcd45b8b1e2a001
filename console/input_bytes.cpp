#include "console/input_bytes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "stops/descriptor_wait.h"

namespace dados {

InputBytes::InputBytes(int fd, TerminationCheck termination)
    : fd_(fd), termination_(std::move(termination)), kind_(Kind::kOneByOne) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return;
  if (S_ISREG(status.st_mode)) kind_ = Kind::kFile;
  if (S_ISFIFO(status.st_mode)) kind_ = Kind::kPipe;
}

InputBytes::~InputBytes() {
  handOver();
  for (const int fd : copyFds_) {
    if (fd >= 0) ::close(fd);
  }
}

std::optional<uint8_t> InputBytes::next() {
  for (;;) {
    if (taken_ < size_) {
      // A signal that came while the program was busy ends the run before the next byte.
      throwIfSignalled();
      return batch_[taken_++];
    }
    // The wait for a new batch, if any, looks at the signal record last, with signals held back.
    if (readBatch(true) == Batch::kEnd) {
      // A signal that came with the end (a hang-up closes the input too) decides how the run ends.
      throwIfSignalled();
      return std::nullopt;
    }
  }
}

bool InputBytes::nextIsAtHand() { return taken_ < size_ || readBatch(false) == Batch::kBytes; }

void InputBytes::handOver() {
  switch (kind_) {
    case Kind::kFile:
      if (size_ > taken_) ::lseek(fd_, -static_cast<off_t>(size_ - taken_), SEEK_CUR);
      break;
    case Kind::kPipe:
      consumeTaken();
      break;
    case Kind::kOneByOne:
      break;  // a byte is taken as soon as it is read
  }
  taken_ = 0;
  size_ = 0;
}

InputBytes::Batch InputBytes::readBatch(bool wait) {
  switch (kind_) {
    case Kind::kFile:
      return readFileBatch();
    case Kind::kPipe:
      return copyPipeBatch(wait);
    case Kind::kOneByOne:
      return wait ? readOneByte() : Batch::kNothingYet;
  }
  return Batch::kEnd;
}

InputBytes::Batch InputBytes::readFileBatch() {
  taken_ = 0;
  size_ = 0;
  for (;;) {
    const ssize_t got = ::read(fd_, batch_.data(), batch_.size());
    if (got > 0) {
      size_ = static_cast<size_t>(got);
      return Batch::kBytes;
    }
    if (got < 0 && errno == EINTR) {
      throwIfSignalled();
      continue;
    }
    return Batch::kEnd;
  }
}

InputBytes::Batch InputBytes::copyPipeBatch(bool wait) {
  consumeTaken();
  if (copyFds_[0] < 0 && ::pipe2(copyFds_, O_CLOEXEC) != 0) {
    kind_ = Kind::kOneByOne;
    return readBatch(wait);
  }
  for (;;) {
    // The copy leaves the bytes in the input; the batch is consumed once it has all been taken.
    const ssize_t copied = ::tee(fd_, copyFds_[1], batch_.size(), SPLICE_F_NONBLOCK);
    if (copied > 0) {
      size_t got = 0;
      while (got < static_cast<size_t>(copied)) {
        const ssize_t n =
            ::read(copyFds_[0], batch_.data() + got, static_cast<size_t>(copied) - got);
        if (n > 0) {
          got += static_cast<size_t>(n);
        } else if (n == 0 || errno != EINTR) {
          break;
        }
      }
      size_ = got;
      return Batch::kBytes;
    }
    if (copied == 0) return Batch::kEnd;
    if (errno == EINTR) {
      throwIfSignalled();
      continue;
    }
    if (errno == EAGAIN) {
      if (!wait) return Batch::kNothingYet;
      waitForInput();
      continue;
    }
    // A pipe that cannot be copied: byte by byte from now on.
    kind_ = Kind::kOneByOne;
    return readBatch(wait);
  }
}

InputBytes::Batch InputBytes::readOneByte() {
  taken_ = 0;
  size_ = 0;
  for (;;) {
    // A read a byte at a time may wait: the wait comes first, so that it cannot miss a signal.
    waitForInput();
    const ssize_t got = ::read(fd_, batch_.data(), 1);
    if (got == 1) {
      size_ = 1;
      return Batch::kBytes;
    }
    if (got < 0 && errno == EINTR) {
      throwIfSignalled();
      continue;
    }
    // An input inherited in non-blocking mode whose byte another reader took: wait again.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    return Batch::kEnd;
  }
}

void InputBytes::consumeTaken() {
  // The bytes taken are the first ones in the pipe: reading that many gets exactly them.
  size_t left = taken_;
  while (left > 0) {
    const ssize_t got = ::read(fd_, batch_.data(), std::min(left, batch_.size()));
    if (got > 0) {
      left -= static_cast<size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  taken_ = 0;
  size_ = 0;
}

void InputBytes::waitForInput() {
  const auto signalled = [this] { return termination_ && termination_() != 0; };
  if (waitForDescriptor(fd_, POLLIN, kWaitWithoutEnd, signalled) == DescriptorWait::kInterrupted) {
    throwIfSignalled();  // otherwise another signal (a continue after a stop): the caller retries
  }
}

void InputBytes::throwIfSignalled() const {
  if (const int signal = termination_ ? termination_() : 0; signal != 0) {
    throw TerminationRequest(signal);
  }
}

}  // namespace dados
