// A byte sink for standard output in stream mode.
//
// FdOutputStream keeps a fixed buffer, writes it when full and on flush(), loops over partial
// writes and EINTR (a termination signal ends a write that waits, and all later output is dropped),
// and goes on past the errors of a stdout that has gone away; the first of them is kept for a
// caller that can report it (error()). StringOutputStream collects the bytes for tests.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace dados {

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void flush() = 0;
};

class FdOutputStream final : public OutputStream {
 public:
  explicit FdOutputStream(int fd) : fd_(fd) {}
  ~FdOutputStream() override { flush(); }

  void write(std::string_view bytes) override;
  void flush() override;

  // The errno of the first write that failed, 0 while none did. A write that stored nothing is
  // taken as a full device (ENOSPC).
  int error() const { return error_; }

 private:
  static constexpr size_t kBufferSize = 4096;
  int fd_;
  std::array<char, kBufferSize> buffer_;
  size_t fill_ = 0;
  bool abandoned_ = false;  // a termination signal ended a write that waited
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
