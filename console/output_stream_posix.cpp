#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/output_stream.h"
#include "stops/termination_signal.h"

namespace dados {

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
  size_t done = 0;
  while (done < fill_ && !abandoned_) {
    // A signal that cut a write short is noticed before the next one waits.
    if (done > 0 && pendingTerminationSignal() != 0) abandoned_ = true;
    if (abandoned_) break;
    const ssize_t written = ::write(fd_, buffer_.data() + done, fill_ - done);
    if (written < 0 && errno == EINTR) {
      // A termination signal ends a write that waits (a reader that takes nothing): this and all
      // later output is dropped, so that nothing waits on that reader again.
      if (pendingTerminationSignal() == 0) continue;
      abandoned_ = true;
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
