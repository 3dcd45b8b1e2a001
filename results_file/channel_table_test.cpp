/*
 * Exercises ChannelTable on real files in a scratch directory. The file system it usually gets is
 * a fake laid over the POSIX one: calls go to the disk, but a test can make a chosen call fail,
 * cap the size of writes, run a step before a call, and count what was done. Tests arrange that,
 * print through channelForPrint and writeToChannel, and then compare the file's bytes, the error
 * code or the call counts. Where cases count calls from one, a fresh fake and table are built per
 * case, because the counts run on for the fake's whole life.
 */
#include "results_file/channel_table.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "results_file/fake_file_system.h"
#include "results_file/scratch_directory.h"

namespace dados {
namespace {

namespace stdfs = std::filesystem;

// A fresh directory that the fake file system reports as the current one.
class ChannelTableTest : public testing::Test {
 protected:
  // The members are ready before this body runs. Relative names given to the table resolve into
  // the scratch directory, without changing the process's own current directory.
  ChannelTableTest() { fs_.setCurrentDirectory(dir_); }

  std::string pathOf(const std::string& name) const { return dir_ + "/" + name; }

  // Replaces what the file held. The temporary stream closes at the end of the statement, so the
  // bytes are in the file before the next call.
  void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(pathOf(name), std::ios::binary) << bytes;
  }

  // A missing file reads as "", the same as an empty one; use exists to tell them apart.
  std::string readFile(const std::string& name) const {
    std::ifstream in(pathOf(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  bool exists(const std::string& name) const { return stdfs::exists(pathOf(name)); }

  // ASSERT_EQ returns from this helper alone; the calling test goes on after a failed chmod.
  void setMode(const std::string& name, mode_t mode) {
    ASSERT_EQ(::chmod(pathOf(name).c_str(), mode), 0);
  }

  // The code a step stops with; kNone when it does not stop.
  static ErrorCode failureOf(const std::function<void()>& step) {
    try {
      step();
    } catch (const FatalError& e) {
      return e.code();
    }
    return ErrorCode::kNone;
  }

  // Opens dados.txt as channel 1, writes the pieces, closes it.
  void appendPieces(const std::vector<std::string>& pieces) {
    table_.openForAppend("dados.txt", 1);
    for (const std::string& piece : pieces) table_.writeToChannel(table_.channelForPrint(1), piece);
    table_.closeChannel(1);
  }

  // The order of these members matters: later ones are built from earlier ones, and destruction
  // runs backwards, so table_ closes its channels while fs_ still exists.
  ScratchDirectory scratch_{"dados-channel"};
  std::string dir_ = scratch_.path();
  PosixFileSystem posix_;
  FakeFileSystem fs_{posix_};
  ChannelTable table_{fs_};
};

TEST_F(ChannelTableTest, OutputBelow512BytesReachesTheDiskOnlyAtTheClose) {
  table_.openForAppend("dados.txt", 1);
  FileChannel& channel = table_.channelForPrint(1);
  table_.writeToChannel(channel, std::string(300, 'a'));
  table_.writeToChannel(channel, std::string(212, 'b'));  // exactly 512 wait in the buffer
  EXPECT_EQ(readFile("dados.txt"), "");
  EXPECT_TRUE(fs_.writeSizes().empty());
  table_.writeToChannel(channel, "c");  // the full buffer goes out before this byte is stored
  EXPECT_EQ(readFile("dados.txt"), std::string(300, 'a') + std::string(212, 'b'));
  table_.closeChannel(1);
  EXPECT_EQ(readFile("dados.txt"), std::string(300, 'a') + std::string(212, 'b') + "c");
  // Byte 513 triggers the first write; the close sends the one byte left.
  EXPECT_EQ(fs_.writeSizes(), (std::vector<size_t>{512, 1}));
}

TEST_F(ChannelTableTest, WritesGoOutIn512BytePiecesOrDirectlyWhen512OrMoreRemain) {
  struct Case {
    const char* what;
    std::vector<size_t> calls;   // bytes given per writeToChannel call
    size_t onDisk;               // bytes in the file before the close
    std::vector<size_t> writes;  // sizes of the system writes, the close included
  };
  // In the first case, 150 pieces of 10 are 1500 bytes, written at the 513th and the 1025th byte,
  // with 476 left for the close. With 100 and then 1500, 412 bytes fill the buffer, and the 1088
  // left of the call go directly.
  const Case cases[] = {
      {"many small pieces", std::vector<size_t>(150, 10), 1024, {512, 512, 476}},
      {"exactly one buffer", {512}, 0, {512}},
      {"1000 at once: a buffer, then the rest waits", {1000}, 512, {512, 488}},
      {"1023 at once: a buffer, then 511 wait", {1023}, 512, {512, 511}},
      {"1024 at once: a buffer, then 512 directly", {1024}, 1024, {512, 512}},
      {"1100 at once: a buffer, then 588 directly", {1100}, 1100, {512, 588}},
      {"a full buffer, then 600 go directly", {512, 600}, 1112, {512, 600}},
      {"a full buffer, then 511 wait", {512, 511}, 512, {512, 511}},
      {"a part-full buffer fills before any direct write", {100, 1500}, 1600, {512, 1088}},
      {"nothing written", {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFileSystem fs(posix_);
    fs.setCurrentDirectory(dir_);
    ChannelTable table(fs);
    ::unlink(pathOf("dados.txt").c_str());
    std::string expected;
    table.openForAppend("dados.txt", 1);
    for (size_t size : c.calls) {
      // The letter depends on the offset at which the piece starts (0 gives 'a', 512 gives 's'),
      // so pieces swapped or written twice show up in the comparison.
      const std::string piece(size, static_cast<char>('a' + expected.size() % 26));
      expected += piece;
      table.writeToChannel(table.channelForPrint(1), piece);
    }
    EXPECT_EQ(readFile("dados.txt"), expected.substr(0, c.onDisk));
    table.closeChannel(1);
    EXPECT_EQ(fs.writeSizes(), c.writes);
    EXPECT_EQ(readFile("dados.txt"), expected);
  }
}

TEST_F(ChannelTableTest, PartialAndInterruptedWritesAreCarriedOn) {
  // A 512-byte flush now takes at least six writes (five of 100 bytes and one of 12), and the
  // interruptions come with no termination signal, so writeOut must repeat the call.
  fs_.limitWriteSize(100);
  fs_.interruptWrites(3);
  std::string expected;
  // 251 divides neither 100 nor 512, so a piece skipped or repeated would shift the pattern and be
  // seen.
  for (int i = 0; i < 1500; ++i) expected += static_cast<char>(i % 251);
  // Of the 700 bytes, 512 are written and 188 wait; 324 of the next 800 fill the buffer again, and
  // the last 476 go out at the close.
  appendPieces({expected.substr(0, 700), expected.substr(700)});
  EXPECT_EQ(readFile("dados.txt"), expected);
}

TEST_F(ChannelTableTest, EveryByteValueIsStoredUnchanged) {
  std::string all;
  // Includes 0, line ends and 1Ah, which must pass without being translated or taken as an end.
  // All 256 fit in the buffer and go out at the close.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  appendPieces({all});
  EXPECT_EQ(readFile("dados.txt"), all);
}

TEST_F(ChannelTableTest, TheColumnCountsPrintableBytesSinceTheLastCarriageReturn) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    int column;
  };
  // With 300 bytes, 300 - 256 = 44. With 1100, 512 go through the buffer and 588 directly, and
  // 1100 mod 256 is 76. Bytes of 80h and above count even where a signed char holds them as
  // negative numbers, because writeToChannel converts them to uint8_t first.
  const Case cases[] = {
      {"nothing yet", {}, 0},
      {"three letters", {"abc"}, 3},
      {"carried over between calls", {"ab", "cd"}, 4},
      {"a carriage return resets it", {"abc\rde"}, 2},
      {"a line end leaves 0", {"abc\r\n"}, 0},
      {"other control bytes do not count", {"a\n\tb\x1A\x07\x1F"}, 2},
      {"bytes of 7Fh and above count", {"\x7F\x80\xFF"}, 3},
      {"a blank counts", {" "}, 1},
      {"8 bits: 256 bytes wrap to 0", {std::string(256, 'x')}, 0},
      {"8 bits: 300 bytes give 44", {std::string(300, 'x')}, 44},
      {"bytes written directly count too", {std::string(1100, 'x')}, 1100 % 256},
      {"a direct write with a carriage return", {std::string(1000, 'x') + "\r" + "12345"}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table_.openForAppend("dados.txt", 1);
    FileChannel& channel = table_.channelForPrint(1);
    for (const std::string& piece : c.pieces) table_.writeToChannel(channel, piece);
    EXPECT_EQ(channel.column, c.column);
    table_.closeChannel(1);
  }
}

TEST_F(ChannelTableTest, AChannelOpensWithColumnZeroWhateverTheFileHolds) {
  // The sixteen bytes without a line end must not be taken over into the column.
  writeFile("dados.txt", "no line end here");
  table_.openForAppend("dados.txt", 1);
  const FileChannel& channel = table_.channelForPrint(1);
  EXPECT_EQ(channel.column, 0);
  EXPECT_EQ(channel.fill, 0);
  EXPECT_EQ(channel.number, 1);
  EXPECT_EQ(channel.mode, ChannelMode::kAppend);
  EXPECT_EQ(channel.file.path, pathOf("dados.txt"));
  table_.closeChannel(1);
}

TEST_F(ChannelTableTest, OpenFailures) {
  struct Case {
    const char* what;
    std::function<void(FakeFileSystem&)> arrange;
    std::string name;
    int channel;
    ErrorCode code;
  };
  // "*.txt" appears twice to fix the order of the checks: channel 256 is refused before the name
  // is looked at, channel 0 after its wildcard has been found.
  const Case cases[] = {
      {"channel 0", [](FakeFileSystem&) {}, "dados.txt", 0, ErrorCode::kBadFileNameOrNumber},
      {"channel 256", [](FakeFileSystem&) {}, "dados.txt", 256, ErrorCode::kBadFileNameOrNumber},
      {"channel -1", [](FakeFileSystem&) {}, "dados.txt", -1, ErrorCode::kBadFileNameOrNumber},
      {"channel 256 is checked before the name", [](FakeFileSystem&) {}, "*.txt", 256,
       ErrorCode::kBadFileNameOrNumber},
      {"empty name", [](FakeFileSystem&) {}, "", 1, ErrorCode::kBadFileNameOrNumber},
      {"wildcard name, checked before channel 0", [](FakeFileSystem&) {}, "*.txt", 0,
       ErrorCode::kBadFileName},
      {"question mark", [](FakeFileSystem&) {}, "dados.tx?", 1, ErrorCode::kBadFileName},
      {"control byte", [](FakeFileSystem&) {}, "dados\x01.txt", 1, ErrorCode::kBadFileName},
      {"read-only file",
       [&](FakeFileSystem&) {
         writeFile("dados.txt", "old");
         setMode("dados.txt", 0444);
       },
       "dados.txt", 1, ErrorCode::kPathFileAccessError},
      {"locked by another process",
       [&](FakeFileSystem& fs) { fs.failCall(FileOperation::kLockExclusive, 1, EAGAIN); },
       "dados.txt", 1, ErrorCode::kPermissionDenied},
      {"removed current directory",
       [&](FakeFileSystem& fs) { fs.failCall(FileOperation::kCurrentDirectory, 1, ENOENT); },
       "dados.txt", 1, ErrorCode::kPathNotFound},
      {"unreadable current directory",
       [&](FakeFileSystem& fs) { fs.failCall(FileOperation::kCurrentDirectory, 1, EACCES); },
       "dados.txt", 1, ErrorCode::kDeviceUnavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    stdfs::remove_all(pathOf("dados.txt"), ignored);
    FakeFileSystem fs(posix_);
    fs.setCurrentDirectory(dir_);
    c.arrange(fs);
    const bool existed = exists("dados.txt") && !stdfs::is_directory(pathOf("dados.txt"));
    const std::string before = existed ? readFile("dados.txt") : "";
    {
      ChannelTable table(fs);
      EXPECT_EQ(failureOf([&] { table.openForAppend(c.name, c.channel); }), c.code);
      EXPECT_FALSE(table.isOpen(c.channel));
      // Every handle that was opened has been closed again.
      EXPECT_EQ(fs.calls(FileOperation::kClose), fs.successes(FileOperation::kOpenReadWrite));
    }
    if (existed) {
      EXPECT_EQ(readFile("dados.txt"), before);
    }
  }
}

TEST_F(ChannelTableTest, AFileOpensOnOneChannelOnly) {
  table_.openForAppend("dados.txt", 1);
  EXPECT_EQ(failureOf([&] { table_.openForAppend("otro.txt", 1); }), ErrorCode::kFileAlreadyOpen);
  EXPECT_EQ(failureOf([&] { table_.openForAppend("dados.txt", 2); }), ErrorCode::kFileAlreadyOpen);
  EXPECT_EQ(failureOf([&] { table_.openForAppend("./dados.txt", 2); }),
            ErrorCode::kFileAlreadyOpen);
  EXPECT_EQ(failureOf([&] { table_.openForAppend(pathOf("dados.txt"), 2); }),
            ErrorCode::kFileAlreadyOpen);
  EXPECT_FALSE(table_.isOpen(2));
  table_.openForAppend("otro.txt", 255);
  EXPECT_TRUE(table_.isOpen(255));
  table_.closeChannel(1);
  table_.openForAppend("dados.txt", 2);
  EXPECT_TRUE(table_.isOpen(2));
}

TEST_F(ChannelTableTest, PrintingNeedsAnOpenChannelNumber) {
  table_.openForAppend("dados.txt", 1);
  // Cut to 8 bits, 256 and 257 would become 0 and 1; 257 must not reach the open channel 1. The
  // values 2 and 255 are in range but not open.
  for (int channel : {0, -1, 2, 255, 256, 257}) {
    EXPECT_EQ(failureOf([&] { table_.channelForPrint(channel); }), ErrorCode::kBadFileNameOrNumber)
        << channel;
  }
  EXPECT_EQ(table_.channelForPrint(1).number, 1);
  table_.closeChannel(1);
  EXPECT_EQ(failureOf([&] { table_.channelForPrint(1); }), ErrorCode::kBadFileNameOrNumber);
}

TEST_F(ChannelTableTest, ClosingAChannelThatIsNotOpenDoesNothing) {
  // Unlike channelForPrint, closeChannel has no range check: 0 and 300 are simply not found in the
  // map.
  table_.closeChannel(1);
  table_.closeChannel(0);
  table_.closeChannel(300);
  EXPECT_EQ(fs_.calls(FileOperation::kClose), 0);
  EXPECT_EQ(fs_.calls(FileOperation::kWrite), 0);
}

TEST_F(ChannelTableTest, DiskFullWhileWritingClosesAndReleasesTheChannelFirst) {
  for (SystemError error : {ENOSPC, EDQUOT}) {
    SCOPED_TRACE(error);
    table_.openForAppend("dados.txt", 1);
    FileChannel& channel = table_.channelForPrint(1);
    table_.writeToChannel(channel, std::string(512, 'a'));
    // Call numbers count from the start of the fake, so the next write is the count so far plus
    // one. It has to be computed again in the second round.
    fs_.failCall(FileOperation::kWrite, fs_.calls(FileOperation::kWrite) + 1, error);
    const int closes = fs_.calls(FileOperation::kClose);
    // The byte "b" finds the buffer full and sets off the failing write. From here on channel
    // refers to a destroyed entry, so the checks below go by number.
    EXPECT_EQ(failureOf([&] { table_.writeToChannel(channel, "b"); }), ErrorCode::kDiskFull);
    EXPECT_FALSE(table_.isOpen(1));
    EXPECT_EQ(fs_.calls(FileOperation::kClose), closes + 1);
    EXPECT_EQ(failureOf([&] { table_.channelForPrint(1); }), ErrorCode::kBadFileNameOrNumber);
  }
}

TEST_F(ChannelTableTest, AWriteThatStoresNothingIsADiskFull) {
  table_.openForAppend("dados.txt", 1);
  table_.writeToChannel(table_.channelForPrint(1), "abc");
  // A write that succeeds with 0 bytes would keep writeOut looping without end; it is turned into
  // ENOSPC instead.
  fs_.limitWriteSize(0);
  EXPECT_EQ(failureOf([&] { table_.closeChannel(1); }), ErrorCode::kDiskFull);
  EXPECT_FALSE(table_.isOpen(1));
}

TEST_F(ChannelTableTest, CloseFailuresReleaseTheChannelAndKeepTheFirstError) {
  struct Case {
    const char* what;
    std::vector<std::pair<FileOperation, SystemError>> failures;
    ErrorCode code;
  };
  // In the last case the write's EIO keeps the channel, closeChannel's handler then releases it,
  // and the ENOSPC of that close is ignored.
  const Case cases[] = {
      {"full disk at the last write", {{FileOperation::kWrite, ENOSPC}}, ErrorCode::kDiskFull},
      {"quota at the last write", {{FileOperation::kWrite, EDQUOT}}, ErrorCode::kDiskFull},
      {"full disk reported by close", {{FileOperation::kClose, ENOSPC}}, ErrorCode::kDiskFull},
      {"I/O error at close", {{FileOperation::kClose, EIO}}, ErrorCode::kDeviceIoError},
      {"write refused", {{FileOperation::kWrite, EBADF}}, ErrorCode::kPathFileAccessError},
      {"the write's error wins over the close's",
       {{FileOperation::kWrite, EIO}, {FileOperation::kClose, ENOSPC}},
       ErrorCode::kDeviceIoError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFileSystem fs(posix_);
    fs.setCurrentDirectory(dir_);
    ChannelTable table(fs);
    table.openForAppend("dados.txt", 1);
    table.writeToChannel(table.channelForPrint(1), "abc");
    // Set after the open, which has made no write or close yet, so call 1 is the one closeChannel
    // makes.
    for (const auto& [operation, error] : c.failures) fs.failCall(operation, 1, error);
    EXPECT_EQ(failureOf([&] { table.closeChannel(1); }), c.code);
    EXPECT_FALSE(table.isOpen(1));
    // A full disk releases the channel inside failWrite; the second release in closeChannel must
    // not close the handle again.
    EXPECT_EQ(fs.calls(FileOperation::kClose), 1);
  }
}

TEST_F(ChannelTableTest, ARefusedWriteWhilePrintingDropsItsBytesAndKeepsTheChannel) {
  for (const auto& [error, code] :
       {std::pair{EIO, ErrorCode::kDeviceIoError}, std::pair{EROFS, ErrorCode::kPermissionDenied},
        std::pair{EACCES, ErrorCode::kPathFileAccessError}}) {
    SCOPED_TRACE(error);
    ::unlink(pathOf("dados.txt").c_str());
    table_.openForAppend("dados.txt", 1);
    FileChannel& channel = table_.channelForPrint(1);
    table_.writeToChannel(channel, std::string(512, 'a'));
    fs_.failCall(FileOperation::kWrite, fs_.calls(FileOperation::kWrite) + 1, error);
    // The 512 waiting bytes are dropped by failWrite, and "b" is lost too, because the exception
    // comes before it is stored.
    EXPECT_EQ(failureOf([&] { table_.writeToChannel(channel, "b"); }), code);
    ASSERT_TRUE(table_.isOpen(1));
    table_.writeToChannel(table_.channelForPrint(1), "later");
    table_.closeChannel(1);
    EXPECT_EQ(readFile("dados.txt"), "later");
  }
}

TEST_F(ChannelTableTest, AFileOnDevFullStopsWithDiskFull) {
  if (!stdfs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  stdfs::create_symlink("/dev/full", pathOf("dados.txt"));

  table_.openForAppend("dados.txt", 1);
  table_.writeToChannel(table_.channelForPrint(1), "a short block\r\n");
  EXPECT_EQ(failureOf([&] { table_.closeChannel(1); }), ErrorCode::kDiskFull);
  EXPECT_FALSE(table_.isOpen(1));

  // The released number and path can be used again at once. This time byte 513 forces the write,
  // so the error comes from writeToChannel.
  table_.openForAppend("dados.txt", 1);
  EXPECT_EQ(
      failureOf([&] { table_.writeToChannel(table_.channelForPrint(1), std::string(513, 'x')); }),
      ErrorCode::kDiskFull);
  EXPECT_FALSE(table_.isOpen(1));
}

TEST_F(ChannelTableTest, CloseAllChannelsGoesOnAfterAFailure) {
  table_.openForAppend("uno.txt", 1);
  table_.openForAppend("dos.txt", 2);
  table_.openForAppend("tres.txt", 3);
  table_.writeToChannel(table_.channelForPrint(1), "1");
  table_.writeToChannel(table_.channelForPrint(2), "2");
  table_.writeToChannel(table_.channelForPrint(3), "3");
  fs_.failCall(FileOperation::kWrite, 1, ENOSPC);  // channel 1, the first closed
  // Channel 1 uses close 1 when its full disk releases it, channel 2 uses close 2, and channel 3
  // gets the third.
  fs_.failCall(FileOperation::kClose, 3, EIO);     // channel 3
  std::vector<ErrorCode> failures;
  table_.closeAllChannels([&](const FatalError& e) { failures.push_back(e.code()); });
  EXPECT_EQ(failures, (std::vector<ErrorCode>{ErrorCode::kDiskFull, ErrorCode::kDeviceIoError}));
  for (int channel : {1, 2, 3}) EXPECT_FALSE(table_.isOpen(channel));
  EXPECT_EQ(readFile("uno.txt"), "");
  EXPECT_EQ(readFile("dos.txt"), "2");
  EXPECT_EQ(readFile("tres.txt"), "3");
}

TEST_F(ChannelTableTest, ARemovedCurrentDirectoryIsPathNotFound) {
  // The real file system, in a directory that is removed while it is the current one.
  const int home = ::open(".", O_RDONLY | O_DIRECTORY);
  // The open descriptor is the way back, since the current directory belongs to the whole process.
  ASSERT_GE(home, 0);
  const std::string gone = pathOf("gone");
  stdfs::create_directory(gone);
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  stdfs::remove(gone);
  // Uses posix_ directly: the fake would report the scratch directory as the current one and hide
  // the removal.
  ChannelTable table(posix_);
  const ErrorCode atOpen = failureOf([&] { table.openForAppend("dados.txt", 1); });
  const ErrorCode atDelete = failureOf([&] { table.deleteFiles("dados.txt"); });
  ASSERT_EQ(::fchdir(home), 0);
  ::close(home);
  EXPECT_EQ(atOpen, ErrorCode::kPathNotFound);
  EXPECT_EQ(atDelete, ErrorCode::kPathNotFound);
}

TEST_F(ChannelTableTest, DeleteRemovesTheNamedFile) {
  writeFile("dados.txt", "reports");
  table_.deleteFiles("dados.txt");
  EXPECT_FALSE(exists("dados.txt"));
  EXPECT_EQ(fs_.unlinkedPaths(), std::vector<std::string>{pathOf("dados.txt")});
}

TEST_F(ChannelTableTest, DeleteWithWildcards) {
  struct Case {
    std::string pattern;
    std::vector<std::string> deleted;
  };
  // "*" leaves .oculto.txt alone: a leading dot has to be matched by a dot in the pattern, as ".*"
  // does.
  const Case cases[] = {
      {"*", {"a.txt", "ab.dat", "b.txt", "dados.txt"}},
      {"*.txt", {"a.txt", "b.txt", "dados.txt"}},
      {"?.txt", {"a.txt", "b.txt"}},
      {"??.dat", {"ab.dat"}},
      {"a*", {"a.txt", "ab.dat"}},
      {"d?dos.t*", {"dados.txt"}},
      {".*", {".oculto.txt"}},
  };
  const std::vector<std::string> all = {"a.txt", "ab.dat", "b.txt", "dados.txt", ".oculto.txt"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Written again for each pattern, since the round before has deleted some of them.
    for (const std::string& name : all) writeFile(name, name);
    // Matches "*" and "*.txt", yet must survive because it is a directory. Creating it again in
    // later rounds is no error.
    stdfs::create_directory(pathOf("dir.txt"));
    table_.deleteFiles(c.pattern);
    for (const std::string& name : all) {
      const bool deleted = std::find(c.deleted.begin(), c.deleted.end(), name) != c.deleted.end();
      EXPECT_EQ(exists(name), !deleted) << name;
    }
    EXPECT_TRUE(stdfs::is_directory(pathOf("dir.txt")));
  }
}

TEST_F(ChannelTableTest, DeleteFailures) {
  struct Case {
    const char* what;
    std::function<void(FakeFileSystem&)> arrange;
    std::string name;
    ErrorCode code;
  };
  // The cases that fail kUnlink get past the table's own tests and show how the system's error
  // becomes a code. The read-only cases stop earlier, at grantsNoWrite, on a mode without write
  // bits.
  const Case cases[] = {
      {"file already deleted", [](FakeFileSystem&) {}, "dados.txt", ErrorCode::kFileNotFound},
      {"no wildcard match", [&](FakeFileSystem&) { writeFile("dados.dat", "x"); }, "*.txt",
       ErrorCode::kFileNotFound},
      {"a directory is not a file",
       [&](FakeFileSystem&) { stdfs::create_directory(pathOf("dados.txt")); }, "dados.txt",
       ErrorCode::kFileNotFound},
      {"only a directory matches",
       [&](FakeFileSystem&) { stdfs::create_directory(pathOf("dados.txt")); }, "*.txt",
       ErrorCode::kFileNotFound},
      {"missing directory part", [](FakeFileSystem&) {}, "falta/*.txt", ErrorCode::kFileNotFound},
      {"read-only file",
       [&](FakeFileSystem&) {
         writeFile("dados.txt", "x");
         setMode("dados.txt", 0444);
       },
       "dados.txt", ErrorCode::kPathFileAccessError},
      {"read-only file by wildcard",
       [&](FakeFileSystem&) {
         writeFile("dados.txt", "x");
         setMode("dados.txt", 0555);
       },
       "*", ErrorCode::kPathFileAccessError},
      {"deletion refused",
       [&](FakeFileSystem& fs) {
         writeFile("dados.txt", "x");
         fs.failCall(FileOperation::kUnlink, 1, EACCES);
       },
       "dados.txt", ErrorCode::kPathFileAccessError},
      {"deletion not permitted",
       [&](FakeFileSystem& fs) {
         writeFile("dados.txt", "x");
         fs.failCall(FileOperation::kUnlink, 1, EPERM);
       },
       "dados.txt", ErrorCode::kPathFileAccessError},
      {"deletion refused otherwise",
       [&](FakeFileSystem& fs) {
         writeFile("dados.txt", "x");
         fs.failCall(FileOperation::kUnlink, 1, EBUSY);
       },
       "dados.txt", ErrorCode::kFileNotFound},
      {"read-only file system",
       [&](FakeFileSystem& fs) {
         writeFile("dados.txt", "x");
         fs.failCall(FileOperation::kUnlink, 1, EROFS);
       },
       "dados.txt", ErrorCode::kPermissionDenied},
      {"device I/O error",
       [&](FakeFileSystem& fs) {
         writeFile("dados.txt", "x");
         fs.failCall(FileOperation::kUnlink, 1, EIO);
       },
       "dados.txt", ErrorCode::kDeviceIoError},
      {"removed current directory",
       [&](FakeFileSystem& fs) { fs.failCall(FileOperation::kCurrentDirectory, 1, ENOENT); },
       "dados.txt", ErrorCode::kPathNotFound},
      {"wildcard in the directory part", [](FakeFileSystem&) {}, "*/dados.txt",
       ErrorCode::kBadFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    // dados.txt may be a directory after some cases, so remove_all is used. Leftovers must go: the
    // "*" case would take them as matches.
    stdfs::remove_all(pathOf("dados.txt"), ignored);
    stdfs::remove(pathOf("dados.dat"), ignored);
    FakeFileSystem fs(posix_);
    fs.setCurrentDirectory(dir_);
    c.arrange(fs);
    ChannelTable table(fs);
    EXPECT_EQ(failureOf([&] { table.deleteFiles(c.name); }), c.code);
  }
}

TEST_F(ChannelTableTest, AnOpenFileIsNotDeletedButEarlierMatchesAre) {
  writeFile("a.txt", "a");
  writeFile("z.txt", "z");
  table_.openForAppend("dados.txt", 1);
  EXPECT_EQ(failureOf([&] { table_.deleteFiles("dados.txt"); }), ErrorCode::kFileAlreadyOpen);
  // Matches are taken in sorted order: a.txt is deleted, dados.txt stops the call because channel
  // 1 holds it, and z.txt is not reached.
  EXPECT_EQ(failureOf([&] { table_.deleteFiles("*.txt"); }), ErrorCode::kFileAlreadyOpen);
  EXPECT_FALSE(exists("a.txt"));
  EXPECT_TRUE(exists("dados.txt"));
  EXPECT_TRUE(exists("z.txt"));
  table_.closeChannel(1);
  table_.deleteFiles("*.txt");
  EXPECT_FALSE(exists("dados.txt"));
  EXPECT_FALSE(exists("z.txt"));
}

TEST_F(ChannelTableTest, AFileReplacedByOneThatCannotBeWrittenStopsAndReleasesTheChannel) {
  const struct {
    const char* what;
    std::function<void()> replace;
    ErrorCode code;
  } cases[] = {
      {"a directory",
       [this] {
         ASSERT_EQ(::unlink(pathOf("dados.txt").c_str()), 0);
         ASSERT_EQ(::mkdir(pathOf("dados.txt").c_str(), 0755), 0);
       },
       ErrorCode::kPathFileAccessError},
      {"a read-only file",
       [this] {
         writeFile("nuevo.tmp", "x");
         setMode("nuevo.tmp", 0444);
         ASSERT_EQ(::rename(pathOf("nuevo.tmp").c_str(), pathOf("dados.txt").c_str()), 0);
       },
       ErrorCode::kPathFileAccessError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    stdfs::remove_all(pathOf("dados.txt"));
    table_.openForAppend("dados.txt", 1);
    // Fills the buffer without writing, so that the replacement is first noticed when "b" forces a
    // write.
    table_.writeToChannel(table_.channelForPrint(1), std::string(512, 'a'));
    c.replace();
    EXPECT_EQ(failureOf([&] { table_.writeToChannel(table_.channelForPrint(1), "b"); }), c.code);
    EXPECT_FALSE(table_.isOpen(1));
    // Counts over both rounds: neither the handle of the replaced file nor one from the failed
    // reopening stays open.
    EXPECT_EQ(fs_.calls(FileOperation::kClose), fs_.successes(FileOperation::kOpenReadWrite));
  }
}

// The file removed by another process just before each kind of write: only a write that follows
// the file first makes it again and puts its bytes there.
TEST_F(ChannelTableTest, TheFileIsFollowedBeforeEveryWrite) {
  const struct {
    const char* what;
    std::vector<std::string> pieces;  // written before the close
    int removedAtLook;                // the look at the path before which the file is removed
    std::string expected;
  } cases[] = {
      {"the close writes what waits", {"abc"}, 1, "abc"},
      {"a full buffer goes out", {std::string(512, 'a'), "b"}, 1, std::string(512, 'a') + "b"},
      {"a call of 512 bytes or more goes out directly",
       {std::string(512, 'a'), std::string(1100, 'b')},
       2,
       std::string(1100, 'b')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(pathOf("dados.txt").c_str());
    FakeFileSystem fs(posix_);
    fs.setCurrentDirectory(dir_);
    // The counted look is the one prepareWrite makes. In the last case look 1 precedes the
    // buffer's write, so the a's go into the file that is then removed; look 2 precedes the direct
    // write, and the b's land in a new file.
    fs.beforeCall(FileOperation::kStatusOfPath, c.removedAtLook,
                  [this] { ASSERT_EQ(::unlink(pathOf("dados.txt").c_str()), 0); });
    ChannelTable table(fs);
    table.openForAppend("dados.txt", 1);
    for (const std::string& piece : c.pieces) table.writeToChannel(table.channelForPrint(1), piece);
    table.closeChannel(1);
    EXPECT_EQ(readFile("dados.txt"), c.expected);
  }
}

TEST_F(ChannelTableTest, ALockRefusalIsRememberedForTheClosingNote) {
  EXPECT_FALSE(table_.refusingLockHolder());
  table_.openForAppend("uno.txt", 1);
  EXPECT_FALSE(table_.refusingLockHolder());
  // The first lock call was for uno.txt, so the second is the one for dados.txt.
  fs_.failCall(FileOperation::kLockExclusive, 2, EAGAIN);  // a holder the lock does not name
  EXPECT_EQ(failureOf([&] { table_.openForAppend("dados.txt", 2); }), ErrorCode::kPermissionDenied);
  EXPECT_FALSE(table_.isOpen(2));
  // Compares with an engaged 0, so nullopt would fail here.
  EXPECT_EQ(table_.refusingLockHolder(), 0);
  table_.closeChannel(1);
}

// A termination signal that interrupts a write: the write is not made again, the bytes that did
// not reach the file wait for the stop, which writes them without waiting.
TEST_F(ChannelTableTest, ATerminationInterruptingAWriteEndsItAndTheStopWritesTheRest) {
  int signal = 0;
  // The check reads the local variable each time it is asked, so a test step can raise the signal
  // by setting it; signal must therefore outlive the table.
  ChannelTable table(fs_, [&signal] { return signal; });
  table.openForAppend("dados.txt", 1);
  FileChannel& channel = table.channelForPrint(1);
  table.writeToChannel(channel, std::string(512, 'a'));
  fs_.limitWriteSize(200);
  // Set before the second write, so writeOut first sees it at the top of its loop, with done at
  // 400 and 112 bytes to go.
  fs_.beforeCall(FileOperation::kWrite, 2, [&signal] { signal = SIGTERM; });
  try {
    // flushBuffer throws before "b" is stored, so the byte is missing from the final file as well.
    table.writeToChannel(channel, "b");
    ADD_FAILURE() << "no termination";
  } catch (const TerminationRequest& request) {
    EXPECT_EQ(request.signal(), SIGTERM);
  }
  // The first write stored 200 bytes; the second, after the signal, stored 200 more and nothing
  // was tried after it.
  EXPECT_EQ(readFile("dados.txt"), std::string(400, 'a'));
  EXPECT_EQ(channel.fill, 112);
  // The signal variable is still SIGTERM; stopping_ makes the table ignore it from now on.
  table.stopWaiting();
  table.closeChannel(1);
  EXPECT_EQ(readFile("dados.txt"), std::string(512, 'a'));
}

// A termination signal that came while nothing waits does not cut the block being written; one
// that interrupts the closing write leaves the rest for the stop.
TEST_F(ChannelTableTest, ATerminationEndsOnlyAWriteThatWaits) {
  int signal = 0;
  ChannelTable table(fs_, [&signal] { return signal; });
  table.openForAppend("dados.txt", 1);
  signal = SIGTERM;
  // Byte 513 writes the buffer in one call. writeOut looks at the signal after a partial or
  // interrupted write, and this one is neither, so it ends normally and 88 bytes wait.
  table.writeToChannel(table.channelForPrint(1), std::string(600, 'a'));
  EXPECT_EQ(readFile("dados.txt"), std::string(512, 'a'));
  table.writeToChannel(table.channelForPrint(1), "fin del bloque\r\n");
  // Now the closing write of 88 + 16 = 104 bytes is interrupted while the signal is pending, which
  // ends the step.
  fs_.interruptWrites(1);
  EXPECT_THROW(table.closeChannel(1), TerminationRequest);
  // closeChannel lets the termination through without releasing the channel, so that a second
  // close can write the bytes.
  EXPECT_TRUE(table.isOpen(1));
  EXPECT_EQ(readFile("dados.txt"), std::string(512, 'a'));
  table.stopWaiting();
  table.closeChannel(1);
  EXPECT_EQ(readFile("dados.txt"), std::string(600, 'a') + "fin del bloque\r\n");
}

TEST_F(ChannelTableTest, AStopDoesNotWaitOnAPipeThatNobodyReads) {
  ASSERT_EQ(::mkfifo(pathOf("dados.txt").c_str(), 0644), 0);
  table_.openForAppend("dados.txt", 1);
  // Called after the open, so it has to change the flags of a handle already in use.
  table_.stopWaiting();
  // Far more than a pipe holds: without the stop's rule this would wait forever.
  EXPECT_EQ(failureOf([&] {
              // 1048576 bytes: 512 go through the buffer and the other 1048064 directly, until the
              // full pipe refuses more.
              table_.writeToChannel(table_.channelForPrint(1), std::string(1 << 20, 'a'));
            }),
            ErrorCode::kDeviceTimeout);
  // The refused write kept the channel but dropped its bytes, so this close has nothing to write
  // and must not throw.
  table_.closeChannel(1);
}

TEST_F(ChannelTableTest, InterruptedCallsAreMadeAgainUnlessATerminationCame) {
  writeFile("dados.txt", "viejo");
  int signal = 0;
  ChannelTable table(fs_, [&signal] { return signal; });
  for (const FileOperation operation :
       {FileOperation::kCurrentDirectory, FileOperation::kOpenReadWrite,
        FileOperation::kStatusOfHandle, FileOperation::kLockExclusive, FileOperation::kReadAt,
        FileOperation::kSetWriteFlags}) {
    // Fails the first call of each operation. With signal at 0 the table repeats it, and the
    // second call goes to the disk.
    fs_.failCall(operation, 1, EINTR);
  }
  table.openForAppend("dados.txt", 1);
  // The path is first looked at before a write, not during the open.
  fs_.failCall(FileOperation::kStatusOfPath, 1, EINTR);
  table.writeToChannel(table.channelForPrint(1), std::string(513, 'n'));
  table.closeChannel(1);
  EXPECT_EQ(readFile("dados.txt"), "viejo" + std::string(513, 'n'));

  signal = SIGHUP;
  // The first open call was interrupted and the second was its repeat, so the third belongs to the
  // next openForAppend.
  fs_.failCall(FileOperation::kOpenReadWrite, 3, EINTR);
  EXPECT_THROW(table.openForAppend("dados.txt", 1), TerminationRequest);
  EXPECT_FALSE(table.isOpen(1));
}

// A report block waits in memory, however long, and reaches the file in one write when it ends;
// bytes waiting in the buffer before it become its first bytes; the column is counted as always.
TEST_F(ChannelTableTest, ABlockReachesTheFileInOneWriteWhenItEnds) {
  writeFile("dados.txt", "anterior\r\n");
  table_.openForAppend("dados.txt", 1);
  FileChannel& channel = table_.channelForPrint(1);
  table_.writeToChannel(channel, "antes ");
  table_.beginBlock(1);
  std::string rows;
  // The rows come to 10 * 8 + 90 * 9 + 100 * 10 = 1890 bytes, more than three buffers; outside a
  // block they would have been written in pieces.
  for (int row = 0; row < 200; ++row) {
    const std::string line = "fila " + std::to_string(row) + "\r\n";
    rows += line;
    table_.writeToChannel(channel, line);
  }
  table_.writeToChannel(channel, "abc");
  // The last row's carriage return set the column to 0 and its line feed did not count, which
  // leaves "abc".
  EXPECT_EQ(channel.column, 3);
  EXPECT_EQ(readFile("dados.txt"), "anterior\r\n");
  EXPECT_TRUE(fs_.writeSizes().empty());
  table_.endBlock(1);
  // The 6 bytes of "antes ", the rows and "abc", 1899 bytes in all, in a single write.
  EXPECT_EQ(fs_.writeSizes(), std::vector<size_t>{6 + rows.size() + 3});
  EXPECT_EQ(readFile("dados.txt"), "anterior\r\nantes " + rows + "abc");
  table_.closeChannel(1);
  EXPECT_EQ(fs_.writeSizes().size(), 1u);
}

// A block still open when its channel is closed (a stop in the middle of it) is never written.
TEST_F(ChannelTableTest, AnUnfinishedBlockIsDroppedAtTheClose) {
  table_.openForAppend("dados.txt", 1);
  table_.beginBlock(1);
  // Nearly four times the buffer, yet nothing is written, because an open block takes the bytes
  // whatever its size.
  table_.writeToChannel(table_.channelForPrint(1), std::string(2000, 'a'));
  table_.closeChannel(1);
  EXPECT_EQ(readFile("dados.txt"), "");
  EXPECT_FALSE(table_.isOpen(1));
}

// A block that fails part-way is cut off again and reported when it ends: a full disk closes and
// releases the channel, another failure keeps it; what stayed of a block that could not be cut off
// is remembered for the closing note.
TEST_F(ChannelTableTest, AFailingBlockIsReportedWhenItEndsAndLeavesNothingBehind) {
  const struct {
    const char* what;
    std::function<void(FakeFileSystem&)> setup;
    ErrorCode code;
    bool released;
    std::string left;  // what stays after "anterior\r\n"
    BlockRemnant remnant;
  } cases[] = {
      {"a full disk after a piece",
       [](FakeFileSystem& fs) {
         // Of the 1200 bytes the first write stores 500 and the second fails, so there is a part
         // of the block to cut off.
         fs.limitWriteSize(500);
         fs.failCall(FileOperation::kWrite, 2, ENOSPC);
       },
       ErrorCode::kDiskFull, true, "", BlockRemnant::kNone},
      {"the size limit", [](FakeFileSystem& fs) { fs.failCall(FileOperation::kWrite, 1, EFBIG); },
       ErrorCode::kDiskFull, true, "", BlockRemnant::kNone},
      {"an I/O error after a piece",
       [](FakeFileSystem& fs) {
         fs.limitWriteSize(500);
         fs.failCall(FileOperation::kWrite, 2, EIO);
       },
       ErrorCode::kDeviceIoError, false, "", BlockRemnant::kNone},
      {"a full disk, and the cut fails",
       [](FakeFileSystem& fs) {
         fs.limitWriteSize(500);
         fs.failCall(FileOperation::kWrite, 2, ENOSPC);
         // The cut itself fails, so those 500 bytes stay and blockRemnant reports them.
         fs.failCall(FileOperation::kTruncate, 1, EIO);
       },
       ErrorCode::kDiskFull, true, std::string(500, 'b'), BlockRemnant::kUncut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("dados.txt", "anterior\r\n");
    FakeFileSystem fs(posix_);
    fs.setCurrentDirectory(dir_);
    ChannelTable table(fs);
    table.openForAppend("dados.txt", 1);
    table.beginBlock(1);
    table.writeToChannel(table.channelForPrint(1), std::string(1200, 'b'));
    // Arranged after the block is filled; printing into a block makes no system write, so write 1
    // is the first of endBlock.
    c.setup(fs);
    EXPECT_EQ(failureOf([&] { table.endBlock(1); }), c.code);
    EXPECT_EQ(table.isOpen(1), !c.released);
    EXPECT_EQ(table.blockRemnant(), c.remnant);
    // A released channel is ignored here; one that was kept has had its block dropped, so the
    // close adds nothing.
    table.closeChannel(1);
    EXPECT_EQ(readFile("dados.txt"), "anterior\r\n" + c.left);
  }
}

// A termination signal that interrupts a block's first write leaves the block whole for the stop,
// which writes it at the close.
TEST_F(ChannelTableTest, ABlockInterruptedBeforeItsFirstByteIsWrittenWholeByTheStop) {
  int signal = 0;
  ChannelTable table(fs_, [&signal] { return signal; });
  table.openForAppend("dados.txt", 1);
  table.beginBlock(1);
  table.writeToChannel(table.channelForPrint(1), std::string(1500, 'c'));
  signal = SIGTERM;
  // The first write returns EINTR with no byte stored, and the pending signal ends the step. The
  // block stays kFinished with its 1500 bytes.
  fs_.interruptWrites(1);
  EXPECT_THROW(table.endBlock(1), TerminationRequest);
  EXPECT_EQ(readFile("dados.txt"), "");
  table.stopWaiting();
  table.closeChannel(1);
  EXPECT_EQ(readFile("dados.txt"), std::string(1500, 'c'));
}

}  // namespace
}  // namespace dados
