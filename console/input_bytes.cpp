#include "console/input_bytes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "stops/termination_signal.h"

namespace dados {

InputBytes::InputBytes(int fd) : fd_(fd), kind_(Kind::kOneByOne) {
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
    // A signal that came while the program was busy ends the run before the next byte.
    throwIfTerminationRequested();
    if (taken_ < size_) return batch_[taken_++];
    if (readBatch(true) == Batch::kEnd) {
      // A signal that came with the end (a hang-up closes the input too) decides how the run ends.
      throwIfTerminationRequested();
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
      throwIfTerminationRequested();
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
      throwIfTerminationRequested();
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
    const ssize_t got = ::read(fd_, batch_.data(), 1);
    if (got == 1) {
      size_ = 1;
      return Batch::kBytes;
    }
    if (got < 0 && errno == EINTR) {
      throwIfTerminationRequested();
      continue;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // An input inherited in non-blocking mode: wait until a byte (or its end) is there.
      waitForInput();
      continue;
    }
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
  pollfd ready{fd_, POLLIN, 0};
  while (::poll(&ready, 1, -1) < 0 && errno == EINTR) throwIfTerminationRequested();
}

}  // namespace dados
