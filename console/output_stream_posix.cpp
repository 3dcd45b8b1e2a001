#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/output_stream.h"
#include "stops/descriptor_wait.h"

namespace dados {

static_assert(FdOutputStream::kBufferSize <= PIPE_BUF,
              "a write of the whole buffer to a pipe with room must not wait");

void FdOutputStream::write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (fill_ == buffer_.size()) flush();
    const size_t room = std::min(buffer_.size() - fill_, bytes.size());
    std::memcpy(buffer_.data() + fill_, bytes.data(), room);
    fill_ += room;
    bytes.remove_prefix(room);
  }
}

void FdOutputStream::flush() {
  const auto signalled = [this] { return termination_ && termination_() != 0; };
  bool terminated = false;
  size_t done = 0;
  while (done < fill_ && !abandoned_) {
    // Until a termination signal, a wait for room that it ends, even when it comes just as the
    // wait begins; after it, only what the output takes at once. A buffer never holds more than
    // a pipe takes in one write once it has room, so no write waits after the look.
    const DescriptorWait room = terminated
                                    ? waitForDescriptor(fd_, POLLOUT, 0, {})
                                    : waitForDescriptor(fd_, POLLOUT, kWaitWithoutEnd, signalled);
    if (room == DescriptorWait::kInterrupted) {
      terminated = signalled();
      continue;
    }
    // A reader that takes nothing: this and all later output is dropped, so that nothing waits
    // on that reader again.
    if (room == DescriptorWait::kTimedOut) abandoned_ = true;
    if (abandoned_) break;
    const ssize_t written = ::write(fd_, buffer_.data() + done, fill_ - done);
    if (written < 0 && errno == EINTR) {
      terminated = signalled();
      continue;
    }
    if (written <= 0) {
      if (!abandoned_ && error_ == 0) error_ = written == 0 ? ENOSPC : errno;
      break;
    }
    done += static_cast<size_t>(written);
  }
  fill_ = 0;
}

}  // namespace dados
