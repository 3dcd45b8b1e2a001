#include "console/input_bytes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "stops/fatal_error.h"
#include "stops/termination_signal.h"
#include "stops/test_pipe.h"

namespace dados {
namespace {

void writeAll(int fd, const std::string& bytes) {
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    ADD_FAILURE() << "write";
  }
}

// What a plain read of the descriptor finds now, up to `most` bytes.
std::string readNow(int fd, size_t most = 64) {
  std::string bytes(most, '\0');
  const ssize_t got = ::read(fd, bytes.data(), most);
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

std::string take(InputBytes& input, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    const std::optional<uint8_t> byte = input.next();
    if (!byte) break;
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

// A regular file with the given bytes (removed from its directory at once), read from its start.
class InputFile {
 public:
  explicit InputFile(const std::string& bytes) {
    std::string path = (std::filesystem::temp_directory_path() / "dados-input-XXXXXX").string();
    fd_ = ::mkstemp(path.data());
    ::unlink(path.c_str());
    writeAll(fd_, bytes);
    ::lseek(fd_, 0, SEEK_SET);
  }
  ~InputFile() { ::close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

TEST(InputBytesFromAPipe, TheBytesNotTakenStayInThePipe) {
  TestPipe pipe;
  writeAll(pipe.writer(), "12\r\n3\r\nrest");
  InputBytes input(pipe.reader());
  EXPECT_EQ(take(input, 4), "12\r\n");
  input.handOver();
  EXPECT_EQ(readNow(pipe.reader(), 3), "3\r\n");
  // After the hand-over the next byte is the one after what the other reader took.
  EXPECT_EQ(take(input, 4), "rest");
}

TEST(InputBytesFromAPipe, TheEndHandsOverToo) {
  TestPipe pipe;
  writeAll(pipe.writer(), "0\nn");
  {
    InputBytes input(pipe.reader());
    EXPECT_EQ(take(input, 2), "0\n");
  }
  EXPECT_EQ(readNow(pipe.reader()), "n");
}

TEST(InputBytesFromAPipe, BytesWrittenWhileReadingComeInOrder) {
  TestPipe pipe;
  InputBytes input(pipe.reader());
  EXPECT_FALSE(input.nextIsAtHand());  // an empty pipe with a writer: nothing yet, no wait
  writeAll(pipe.writer(), "abc");
  EXPECT_TRUE(input.nextIsAtHand());
  EXPECT_EQ(take(input, 3), "abc");
  EXPECT_FALSE(input.nextIsAtHand());
  writeAll(pipe.writer(), "de");
  EXPECT_EQ(take(input, 1), "d");
  input.handOver();
  EXPECT_EQ(readNow(pipe.reader()), "e");
}

TEST(InputBytesFromAPipe, AnInputLongerThanABatchComesWhole) {
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += static_cast<char>('a' + i % 26);
  TestPipe pipe;
  ::fcntl(pipe.writer(), F_SETPIPE_SZ, 1 << 16);
  writeAll(pipe.writer(), bytes.substr(0, 16000));
  InputBytes input(pipe.reader());
  EXPECT_EQ(take(input, 9000), bytes.substr(0, 9000));
  writeAll(pipe.writer(), bytes.substr(16000));
  pipe.closeWriter();
  EXPECT_EQ(take(input, 20000), bytes.substr(9000));
  EXPECT_EQ(input.next(), std::nullopt);
}

TEST(InputBytesFromAPipe, TheEndOfTheInputIsNoByte) {
  TestPipe pipe;
  writeAll(pipe.writer(), "7");
  pipe.closeWriter();
  InputBytes input(pipe.reader());
  EXPECT_EQ(take(input, 2), "7");
  EXPECT_FALSE(input.nextIsAtHand());
  EXPECT_EQ(input.next(), std::nullopt);
}

TEST(InputBytesFromAFile, TheOffsetIsMovedBackOverTheBytesNotTaken) {
  InputFile file("5\r\n6\r\nend");
  InputBytes input(file.fd());
  EXPECT_TRUE(input.nextIsAtHand());
  EXPECT_EQ(take(input, 3), "5\r\n");
  input.handOver();
  EXPECT_EQ(::lseek(file.fd(), 0, SEEK_CUR), 3);
  EXPECT_EQ(readNow(file.fd(), 3), "6\r\n");
  EXPECT_EQ(take(input, 4), "end");
  EXPECT_FALSE(input.nextIsAtHand());
  EXPECT_EQ(input.next(), std::nullopt);
}

TEST(InputBytesFromAFile, TheEndHandsOverToo) {
  InputFile file("0\rs and more");
  {
    InputBytes input(file.fd());
    EXPECT_EQ(take(input, 3), "0\rs");
  }
  EXPECT_EQ(::lseek(file.fd(), 0, SEEK_CUR), 3);
}

// A socket can be neither copied nor moved back: it is read a byte at a time.
TEST(InputBytesFromASocket, NothingIsReadAhead) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  writeAll(ends[1], "42\n");
  {
    InputBytes input(ends[0]);
    EXPECT_FALSE(input.nextIsAtHand());  // it cannot tell without reading
    EXPECT_EQ(take(input, 1), "4");
  }
  EXPECT_EQ(readNow(ends[0]), "2\n");
  ::close(ends[0]);
  ::close(ends[1]);
}

// Run in a child process: the recorded signal would otherwise stay with every later test.
TEST(InputBytesDeathTest, ASignalThatCameEndsTheNextTakeEvenWithBytesAtHand) {
  EXPECT_EXIT(
      {
        installTerminationHandlers();
        TestPipe pipe;
        writeAll(pipe.writer(), "123");
        InputBytes input(pipe.reader());
        const bool first = input.next() == '1';
        ::raise(SIGTERM);
        int status = 1;
        try {
          input.next();
        } catch (const TerminationRequest& request) {
          status = first && request.signal() == SIGTERM ? 42 : 2;
        }
        _exit(status);
      },
      testing::ExitedWithCode(42), "");
}

}  // namespace
}  // namespace dados
