// A byte sink for standard output in stream mode.
//
// FdOutputStream keeps a fixed buffer, writes it when full and on flush(), loops over partial
// writes and EINTR, and goes on past the errors of a stdout that has gone away; the first of them
// is kept for a caller that can report it (error()). A termination signal ends a write that waits
// for a reader, one that comes just as the wait begins too; after it, output goes on only while
// the reader takes it at once, and once nothing is taken, all later output is dropped.
// StringOutputStream collects the bytes for tests.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "stops/termination_signal.h"

namespace dados {

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void flush() = 0;
};

class FdOutputStream final : public OutputStream {
 public:
  // `termination` tells of a termination signal (a test's own check in place of the handlers'
  // record).
  explicit FdOutputStream(int fd, TerminationCheck termination = pendingTerminationSignal)
      : fd_(fd), termination_(std::move(termination)) {}
  ~FdOutputStream() override { flush(); }

  void write(std::string_view bytes) override;
  void flush() override;

  // The errno of the first write that failed, 0 while none did. A write that stored nothing is
  // taken as a full device (ENOSPC).
  int error() const { return error_; }

  // At most what a pipe with room takes in one write without waiting (PIPE_BUF).
  static constexpr size_t kBufferSize = 4096;

 private:
  int fd_;
  TerminationCheck termination_;
  std::array<char, kBufferSize> buffer_;
  size_t fill_ = 0;
  bool abandoned_ = false;  // after a termination signal the reader took nothing
  int error_ = 0;
};

class StringOutputStream : public OutputStream {
 public:
  void write(std::string_view bytes) override { text_.append(bytes); }
  void flush() override { ++flushes_; }

  const std::string& text() const { return text_; }
  int flushes() const { return flushes_; }

 private:
  std::string text_;
  int flushes_ = 0;
};

}  // namespace dados
