// Test helper: the two ends of a pipe, closed when it goes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

namespace dados {

class TestPipe {
 public:
  TestPipe() {
    if (::pipe(fds_) != 0) ADD_FAILURE() << "pipe";
  }
  ~TestPipe() {
    ::close(fds_[0]);
    closeWriter();
  }
  TestPipe(const TestPipe&) = delete;
  TestPipe& operator=(const TestPipe&) = delete;

  int reader() const { return fds_[0]; }
  int writer() const { return fds_[1]; }
  void put(char byte) { ASSERT_EQ(::write(fds_[1], &byte, 1), 1); }
  void closeWriter() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace dados
