#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/output_stream.h"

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
  while (done < fill_) {
    const ssize_t written = ::write(fd_, buffer_.data() + done, fill_ - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<size_t>(written);
  }
  fill_ = 0;
}

}  // namespace dados
