/*
 * Opens files in a scratch directory, lets another writer or a lock holder act on them, and
 * compares where the run's bytes land. Calls made through the context pass through a fake file
 * system laid over the real one, which counts them, fails a chosen one or runs a hook just before
 * it, while the helpers touch the disk directly and stay out of the counts. Steps run as the
 * program would run them: open, write and advance, interference, follow, write again, close. Call
 * numbers given to the fake are absolute for that fake, so a test that reuses one must count on
 * from earlier calls.
 */
#include "results_file/followed_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "results_file/fake_file_system.h"
#include "results_file/scratch_directory.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

namespace stdfs = std::filesystem;

// A fresh directory, the fake file system over the real one, and the context a table would give.
class FollowedFileTest : public testing::Test {
 protected:
  std::string pathOf(const std::string& name) const { return dir_ + "/" + name; }

  // An existing file is truncated and rewritten in place, so it stays the same file to any handle
  // that has it open. Tests that need a different file under the same name write a second one and
  // rename it over.
  void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(pathOf(name), std::ios::binary) << bytes;
  }

  void appendToFile(const std::string& name, const std::string& bytes) {
    std::ofstream(pathOf(name), std::ios::binary | std::ios::app) << bytes;
  }

  // Binary mode keeps \r\n and 1Ah as they are on disk. A file that is missing or cannot be opened
  // reads as an empty string, so a test that cares about existence has to check it separately.
  std::string readFile(const std::string& name) const {
    std::ifstream in(pathOf(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  void setMode(const std::string& name, mode_t mode) {
    ASSERT_EQ(::chmod(pathOf(name).c_str(), mode), 0);
  }

  // Built anew at each call, so a test that changes noWait_ or termination_ halfway affects the
  // next open or follow. The lock holder is a reference to lockHolder_ and keeps its value until a
  // test resets it.
  FollowContext context() { return FollowContext{fs_, termination_, noWait_, lockHolder_}; }

  FollowedFile open(const std::string& name) { return FollowedFile::open(pathOf(name), context()); }

  // The code a step stops with; kNone when it does not stop.
  static ErrorCode failureOf(const std::function<void()>& step) {
    // Only FatalError becomes a code. Another type of exception passes through and fails the test,
    // unless the test expects it with EXPECT_THROW.
    try {
      step();
    } catch (const FatalError& e) {
      return e.code();
    }
    return ErrorCode::kNone;
  }

  // One write where the file places it, counted as the channel table counts its writes.
  void writeTo(FollowedFile& file, const std::string& bytes) {
    size_t written = 0;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // The write must be taken whole, since these tests place bytes by position and do not resume a
    // short write.
    ASSERT_EQ(fs_.write(file.handle, std::span(data, bytes.size()), written), 0);
    ASSERT_EQ(written, bytes.size());
    // Has to follow each write: without it the size on disk would differ from status.size, and the
    // next follow() would take the run's own bytes for another writer's append.
    file.advance(written);
  }

  void close(FollowedFile& file) {
    ASSERT_EQ(fs_.close(file.handle), 0);
    // FollowedFile has no destructor that closes the handle, so tests close by hand, which also
    // gives up the lock. The -1 is what isOpen() tests for.
    file.handle = -1;
  }

  // Declaration order matters here: dir_ is taken from scratch_, and fs_ is built over posix_, so
  // each must come after the member it uses.
  ScratchDirectory scratch_{"dados-followed"};
  std::string dir_ = scratch_.path();
  PosixFileSystem posix_;
  FakeFileSystem fs_{posix_};
  TerminationCheck termination_;
  bool noWait_ = false;
  std::optional<int> lockHolder_;
};

// Bytes depend only on their index (0 gives 'a', 25 'z', 26 'a' again), so moved or lost bytes
// show up in a comparison. Each mark replaces the letter at its index and must be below size.
std::string lettersWithMarks(size_t size, const std::vector<size_t>& marks) {
  std::string bytes(size, 'o');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
  for (size_t mark : marks) bytes[mark] = '\x1A';
  return bytes;
}

TEST_F(FollowedFileTest, AMissingFileIsCreatedEmpty) {
  FollowedFile file = open("dados.txt");
  EXPECT_TRUE(stdfs::exists(pathOf("dados.txt")));
  EXPECT_EQ(readFile("dados.txt"), "");
  // The path is tried first, and only when it proves missing is it created and then opened a
  // second time. The failure table further down relies on that order for its call numbers.
  EXPECT_EQ(fs_.calls(FileOperation::kCreateEmpty), 1);
  EXPECT_EQ(file.path, pathOf("dados.txt"));
  EXPECT_EQ(file.position, 0u);
  writeTo(file, "abc\r\n");
  close(file);
  EXPECT_EQ(readFile("dados.txt"), "abc\r\n");
}

TEST_F(FollowedFileTest, AFileThatAnotherProcessCreatesMeanwhileIsOpened) {
  // The hook puts the file there after the first open found nothing and just before the creation.
  // The opening must then take the file as it is and apply the mark rule: the mark of "otro\x1A"
  // is at index 4, so "!" replaces it.
  fs_.beforeCall(FileOperation::kCreateEmpty, 1, [this] { writeFile("dados.txt", "otro\x1A"); });
  FollowedFile file = open("dados.txt");
  EXPECT_EQ(file.position, 4u);
  writeTo(file, "!");
  close(file);
  EXPECT_EQ(readFile("dados.txt"), "otro!");
}

TEST_F(FollowedFileTest, AppendsAtTheFirstEndOfFileMarkInTheLast128Bytes) {
  struct Case {
    const char* what;
    std::string before;
    std::string written;
    size_t position;  // where the written bytes start in the result
  };
  // The searched window is the last 128 bytes, or the whole file when it is shorter. For 300 bytes
  // it starts at 300 - 128 = 172, so a mark at 172 counts and one at 171 does not; for 129 bytes
  // it starts at 1, which leaves out a mark at 0.
  const Case cases[] = {
      {"empty file", "", "new", 0},
      {"no mark", lettersWithMarks(300, {}), "new", 300},
      {"one mark alone", "\x1A", "new", 0},
      {"mark 200 bytes before the end of 300", lettersWithMarks(300, {100}), "new", 300},
      {"mark at 250 of 300, 20 bytes written", lettersWithMarks(300, {250}), std::string(20, 'N'),
       250},
      {"two marks: the first one counts", lettersWithMarks(300, {200, 290}), "new", 200},
      {"mark exactly 128 bytes before the end", lettersWithMarks(300, {172}), "new", 172},
      {"mark 129 bytes before the end", lettersWithMarks(300, {171}), "new", 300},
      {"file of 128 bytes, mark at 0", lettersWithMarks(128, {0}), "new", 0},
      {"file of 129 bytes, mark at 0", lettersWithMarks(129, {0}), "new", 129},
      {"mark in the last byte", lettersWithMarks(300, {299}), "new", 299},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("dados.txt", c.before);
    FollowedFile file = open("dados.txt");
    EXPECT_EQ(file.position, c.position);
    writeTo(file, c.written);
    close(file);
    // The file is never shortened: old bytes past the new output stay.
    std::string expected = c.before;
    // The expected file grows only when the output passes the old end: a mark at 299 and three
    // bytes give 302, while 20 bytes at 250 leave it at 300. Then the output replaces as many
    // bytes in place.
    expected.resize(std::max(expected.size(), c.position + c.written.size()));
    expected.replace(c.position, c.written.size(), c.written);
    EXPECT_EQ(readFile("dados.txt"), expected);
  }
}

TEST_F(FollowedFileTest, AMarkAt250Of300LeavesBytes270To299AfterA20ByteWrite) {
  std::string before(300, '.');
  before[250] = '\x1A';
  // Letters after the mark and dots before it make the two sides different, so old bytes that
  // moved or were cut off would be noticed.
  for (int i = 251; i < 300; ++i) before[i] = static_cast<char>('A' + i % 26);
  writeFile("dados.txt", before);
  FollowedFile file = open("dados.txt");
  writeTo(file, std::string(20, '#'));
  close(file);
  const std::string after = readFile("dados.txt");
  ASSERT_EQ(after.size(), 300u);
  EXPECT_EQ(after.substr(0, 250), before.substr(0, 250));
  EXPECT_EQ(after.substr(250, 20), std::string(20, '#'));
  EXPECT_EQ(after.substr(270), before.substr(270));
  // The file's only mark was the byte at 250, now covered by the first '#'. Finding one here would
  // mean that the run had written a mark of its own.
  EXPECT_EQ(after.find('\x1A'), std::string::npos);
}

TEST_F(FollowedFileTest, TheAppendScanReadsOnlyTheTail) {
  writeFile("dados.txt", std::string(100000, 'x'));
  FollowedFile file = open("dados.txt");
  // One read of 128 bytes is enough whatever the size of the file; a second call would mean that
  // the scan went beyond the tail.
  EXPECT_EQ(fs_.calls(FileOperation::kReadAt), 1);
  EXPECT_EQ(file.position, 100000u);
  close(file);
}

TEST_F(FollowedFileTest, ATailReadInPiecesFindsTheSameMark) {
  for (const size_t limit : {1, 7, 127}) {
    SCOPED_TRACE(limit);
    // A fake for each limit starts its counts at zero, so the number of reads below belongs to
    // this opening alone.
    FakeFileSystem fs(posix_);
    fs.limitReadSize(limit);
    writeFile("dados.txt", lettersWithMarks(300, {290}));
    FollowedFile file = FollowedFile::open(pathOf("dados.txt"), {fs, {}, false, lockHolder_});
    EXPECT_EQ(file.position, 290u);
    // The division rounds up: 128 reads for a limit of 1, 19 for 7 and 2 for 127. The mark is 118
    // bytes into the tail, inside the 17th piece of 7, so 19 reads show that the whole tail is
    // fetched even after the mark has arrived.
    EXPECT_EQ(fs.calls(FileOperation::kReadAt), static_cast<int>((128 + limit - 1) / limit));
    (void)fs.close(file.handle);
  }
}

// Cut by another process between its status and the read of its tail: no mark is seen, and the
// output goes to the end of the file as it is.
TEST_F(FollowedFileTest, AFileCutWhileItsTailIsReadIsWrittenAtItsEnd) {
  writeFile("dados.txt", lettersWithMarks(300, {250}));
  // The status has already given 300 bytes, so the scan asks for bytes from 172 on, which a file
  // of 50 no longer has. The opening must accept the short read as "no mark" and place the writes
  // at the end by the atEnd flag, not at the stale position 300.
  fs_.beforeCall(FileOperation::kReadAt, 1,
                 [this] { ASSERT_EQ(::truncate(pathOf("dados.txt").c_str(), 50), 0); });
  FollowedFile file = open("dados.txt");
  writeTo(file, "new");
  close(file);
  EXPECT_EQ(readFile("dados.txt"), lettersWithMarks(50, {}) + "new");
}

TEST_F(FollowedFileTest, OpenFailuresLeaveTheFileAsItWasAndNoHandleOpen) {
  struct Case {
    const char* what;
    std::function<void(FakeFileSystem&)> arrange;
    std::string name;
    ErrorCode code;
  };
  // Writes the file before the arrangement runs, because a mode such as 0444 set first could make
  // the write itself fail.
  const auto existing = [this](std::function<void(FakeFileSystem&)> then) {
    return [this, then](FakeFileSystem& fs) {
      writeFile("dados.txt", "old");
      then(fs);
    };
  };
  // Used alone, this leaves the file missing. The first open then finds nothing, the creation
  // follows, and open number 2 is the one after the creation.
  const auto failing = [&](FileOperation operation, int nth, SystemError error) {
    // Captures by value, because the returned function runs later from the table, when these
    // parameters are gone.
    return [=](FakeFileSystem& fs) { fs.failCall(operation, nth, error); };
  };
  const auto withMode = [&](mode_t mode) {
    return existing([this, mode](FakeFileSystem&) { setMode("dados.txt", mode); });
  };
  const Case cases[] = {
      {"read-only file", withMode(0444), "dados.txt", ErrorCode::kPathFileAccessError},
      {"read-only, readable by its owner only", withMode(0400), "dados.txt",
       ErrorCode::kPathFileAccessError},
      {"no read permission", withMode(0222), "dados.txt", ErrorCode::kPathFileAccessError},
      {"no permission at all", withMode(0), "dados.txt", ErrorCode::kPathFileAccessError},
      {"a directory of that name",
       [&](FakeFileSystem&) { stdfs::create_directory(pathOf("dados.txt")); }, "dados.txt",
       ErrorCode::kPathFileAccessError},
      {"missing directory part", [](FakeFileSystem&) {}, "falta/dados.txt",
       ErrorCode::kPathNotFound},
      {"a file as directory part", [&](FakeFileSystem&) { writeFile("texto", "x"); },
       "texto/dados.txt", ErrorCode::kPathNotFound},
      {"no free descriptor", failing(FileOperation::kOpenReadWrite, 1, EMFILE), "dados.txt",
       ErrorCode::kTooManyFiles},
      {"no free descriptor in the system", failing(FileOperation::kOpenReadWrite, 1, ENFILE),
       "dados.txt", ErrorCode::kTooManyFiles},
      {"no free descriptor when reopening", failing(FileOperation::kOpenReadWrite, 2, EMFILE),
       "dados.txt", ErrorCode::kTooManyFiles},
      {"no room to create", failing(FileOperation::kCreateEmpty, 1, ENOSPC), "dados.txt",
       ErrorCode::kTooManyFiles},
      {"no quota to create", failing(FileOperation::kCreateEmpty, 1, EDQUOT), "dados.txt",
       ErrorCode::kTooManyFiles},
      {"creation refused", failing(FileOperation::kCreateEmpty, 1, EACCES), "dados.txt",
       ErrorCode::kPathFileAccessError},
      {"read-only file system at create", failing(FileOperation::kCreateEmpty, 1, EROFS),
       "dados.txt", ErrorCode::kPermissionDenied},
      {"missing again after creation", failing(FileOperation::kOpenReadWrite, 2, ENOENT),
       "dados.txt", ErrorCode::kFileNotFound},
      {"a name too long", failing(FileOperation::kOpenReadWrite, 1, ENAMETOOLONG), "dados.txt",
       ErrorCode::kBadFileName},
      {"read-only file system",
       existing([](FakeFileSystem& fs) { fs.failCall(FileOperation::kOpenReadWrite, 1, EROFS); }),
       "dados.txt", ErrorCode::kPermissionDenied},
      {"device I/O error at open",
       existing([](FakeFileSystem& fs) { fs.failCall(FileOperation::kOpenReadWrite, 1, EIO); }),
       "dados.txt", ErrorCode::kDeviceIoError},
      {"device gone",
       existing([](FakeFileSystem& fs) { fs.failCall(FileOperation::kOpenReadWrite, 1, ENXIO); }),
       "dados.txt", ErrorCode::kDeviceUnavailable},
      {"no such device",
       existing([](FakeFileSystem& fs) { fs.failCall(FileOperation::kOpenReadWrite, 1, ENODEV); }),
       "dados.txt", ErrorCode::kDeviceUnavailable},
      {"busy as a running program",
       existing([](FakeFileSystem& fs) { fs.failCall(FileOperation::kOpenReadWrite, 1, ETXTBSY); }),
       "dados.txt", ErrorCode::kPermissionDenied},
      {"access refused by the system",
       existing([](FakeFileSystem& fs) { fs.failCall(FileOperation::kOpenReadWrite, 1, EACCES); }),
       "dados.txt", ErrorCode::kPathFileAccessError},
      {"device I/O error looking at it",
       existing([](FakeFileSystem& fs) { fs.failCall(FileOperation::kStatusOfHandle, 1, EIO); }),
       "dados.txt", ErrorCode::kDeviceIoError},
      {"device I/O error taking the lock",
       existing([](FakeFileSystem& fs) { fs.failCall(FileOperation::kLockExclusive, 1, EIO); }),
       "dados.txt", ErrorCode::kDeviceIoError},
      {"device I/O error reading the tail",
       existing([](FakeFileSystem& fs) { fs.failCall(FileOperation::kReadAt, 1, EIO); }),
       "dados.txt", ErrorCode::kDeviceIoError},
      {"device I/O error placing the writes at the end",
       existing([](FakeFileSystem& fs) { fs.failCall(FileOperation::kSetWriteFlags, 1, EIO); }),
       "dados.txt", ErrorCode::kDeviceIoError},
      {"device I/O error moving to the mark",
       [&](FakeFileSystem& fs) {
         // The mark makes the opening seek to byte 3; without one it would set the end-of-file
         // write flag instead and the armed seek would not be reached.
         writeFile("dados.txt", "old\x1A");
         fs.failCall(FileOperation::kSeek, 1, EIO);
       },
       "dados.txt", ErrorCode::kDeviceIoError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    // The directory case leaves a directory of this name behind, which a plain unlink could not
    // remove. The error_code form keeps a failure here from throwing out of the loop.
    stdfs::remove_all(pathOf("dados.txt"), ignored);
    FakeFileSystem fs(posix_);
    c.arrange(fs);
    // False for a missing file and for a directory. Only a file that was there before has contents
    // to compare, since a failed opening may already have created an empty one.
    const bool existed = stdfs::is_regular_file(pathOf("dados.txt"));
    const std::string before = existed ? readFile("dados.txt") : "";
    EXPECT_EQ(failureOf([&] {
                (void)FollowedFile::open(pathOf(c.name), {fs, {}, false, lockHolder_});
              }),
              c.code);
    // Every handle that was opened has been closed again.
    EXPECT_EQ(fs.calls(FileOperation::kClose), fs.successes(FileOperation::kOpenReadWrite));
    if (existed) {
      EXPECT_EQ(readFile("dados.txt"), before);
    }
  }
  // An I/O error while taking the lock is no refusal by another process, so none of the cases may
  // leave a holder behind.
  EXPECT_FALSE(lockHolder_);
}

// The two kinds of advisory lock that programs take.
enum class LockKind { kProcess, kOpenFile };

// Another process that holds an exclusive lock on a file until it is told to let go.
class LockHoldingProcess {
 public:
  // A real second process is needed, because process locks do not conflict within the process that
  // owns them. The constructor returns only once the child has reported that it holds the lock,
  // and throws when it could not get it, which tests use to prove that a file is locked.
  explicit LockHoldingProcess(const std::string& path, LockKind kind = LockKind::kProcess) {
    // Carries one byte from child to parent, the result of locking. The release_ pipe goes the
    // other way and carries no data: closing its write end is the signal.
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    // The child first closes its own copy of the write end. If it kept it, its read from release_
    // would not see end of file when the parent closes the other copy, and letGo() would wait
    // forever.
    if (pid_ == 0) {
      ::close(release_[1]);
      // Write access is needed for the exclusive process lock, which fcntl refuses on a descriptor
      // open only for reading.
      const int fd = ::open(path.c_str(), O_RDWR);
      // The zeroed l_start and l_len make the lock cover the file from its first byte to its end,
      // however far it grows.
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      // Both calls return at once when the lock is taken, so a refusal reaches the parent as 'n'
      // instead of leaving both processes waiting.
      const bool locked =
          fd >= 0 && (kind == LockKind::kProcess ? ::fcntl(fd, F_SETLK, &lock) == 0
                                                 : ::flock(fd, LOCK_EX | LOCK_NB) == 0);
      char byte = locked ? 'y' : 'n';
      (void)!::write(ready[1], &byte, 1);
      (void)!::read(release_[0], &byte, 1);
      // Skips the exit handlers and the flushing of stdio buffers, both inherited from the test
      // process, which would otherwise print pending output twice.
      _exit(0);
    }
    ::close(release_[0]);
    char byte = 0;
    (void)!::read(ready[0], &byte, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    if (byte != 'y') {
      // The destructor does not run for an object whose constructor throws, so the child, still
      // waiting for its release, must be ended here.
      letGo();
      throw std::runtime_error("the other process could not lock");
    }
  }
  ~LockHoldingProcess() { letGo(); }
  int pid() const { return pid_; }

  // Ends the other process, and its lock with it.
  void letGo() {
    if (pid_ <= 0) return;
    ::close(release_[1]);
    ::waitpid(pid_, nullptr, 0);
    // The child has been waited for, so its lock is gone when this function returns. The -1 turns
    // a later call, such as the destructor's after an explicit letGo(), into nothing.
    pid_ = -1;
  }

 private:
  int release_[2];
  int pid_;
};

TEST_F(FollowedFileTest, AFileLockedByAnotherProcessIsRefusedUntouchedAndTheHolderNamed) {
  for (const LockKind kind : {LockKind::kProcess, LockKind::kOpenFile}) {
    SCOPED_TRACE(kind == LockKind::kProcess ? "a process lock" : "a lock of the open file");
    writeFile("dados.txt", "bloque\x1A");
    // The first round leaves a process id here; without the reset, the second could pass its check
    // on the holder with a value it did not set.
    lockHolder_.reset();
    {
      LockHoldingProcess other(pathOf("dados.txt"), kind);
      const int closes = fs_.calls(FileOperation::kClose);
      EXPECT_EQ(failureOf([&] { (void)open("dados.txt"); }), ErrorCode::kPermissionDenied);
      // A process id is expected for both kinds, although flock itself has no call that tells who
      // holds a lock.
      EXPECT_EQ(lockHolder_, other.pid());
      EXPECT_EQ(fs_.calls(FileOperation::kClose), closes + 1);
      EXPECT_EQ(readFile("dados.txt"), "bloque\x1A");
    }
    FollowedFile file = open("dados.txt");  // the lock is gone with its process
    writeTo(file, "nuevo");
    close(file);
    EXPECT_EQ(readFile("dados.txt"), "bloquenuevo");
  }
}

TEST_F(FollowedFileTest, AnOpenFileIsLockedAgainstOtherProcessesUntilItsHandleCloses) {
  for (const LockKind kind : {LockKind::kProcess, LockKind::kOpenFile}) {
    FollowedFile file = open("dados.txt");
    // The constructor throwing is the proof that the lock holds. The child is reaped before the
    // exception leaves, which matters for flock: a forked child shares the open file, and while it
    // lived its copy would keep the lock after close().
    EXPECT_THROW(LockHoldingProcess other(pathOf("dados.txt"), kind), std::runtime_error);
    close(file);
    EXPECT_NO_THROW(LockHoldingProcess other(pathOf("dados.txt"), kind));
  }
}

// A device, a pipe or a socket named by dados.txt is shared as it is, unlocked: a lock there would
// keep out runs in other directories whose dados.txt names the same device.
TEST_F(FollowedFileTest, DevicesAndPipesAreUsedUnlocked) {
  ASSERT_EQ(::symlink("/dev/null", pathOf("dados.txt").c_str()), 0);
  FollowedFile first = open("dados.txt");
  // Opened while the first is still open: on a regular file the exclusive lock would stand in the
  // way, on the device both work.
  FollowedFile second = open("dados.txt");
  EXPECT_FALSE(first.isRegular());
  EXPECT_EQ(fs_.calls(FileOperation::kLockExclusive), 0);
  writeTo(first, "nada");
  first.follow(context());
  EXPECT_TRUE(first.isOpen());
  close(first);
  close(second);

  ASSERT_EQ(::mkfifo(pathOf("tuberia").c_str(), 0644), 0);
  // Without O_NONBLOCK, opening a pipe for reading waits for a writer, and this test would stop
  // here because it opens the writer afterwards.
  const int reader = ::open(pathOf("tuberia").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  FollowedFile pipe = open("tuberia");
  EXPECT_EQ(fs_.calls(FileOperation::kLockExclusive), 0);
  close(pipe);
  ::close(reader);
}

TEST_F(FollowedFileTest, AFileSystemWithoutLocksIsUsedUnlocked) {
  for (const SystemError error : {ENOLCK, EINVAL, EOPNOTSUPP}) {
    SCOPED_TRACE(error);
    // The fake's count runs on through the loop, so "the next lock call" is the number made so far
    // plus one.
    fs_.failCall(FileOperation::kLockExclusive, fs_.calls(FileOperation::kLockExclusive) + 1,
                 error);
    FollowedFile file = open("dados.txt");
    EXPECT_TRUE(file.isOpen());
    close(file);
    EXPECT_FALSE(lockHolder_);
  }
  fs_.failCall(FileOperation::kLockExclusive, fs_.calls(FileOperation::kLockExclusive) + 1,
               EAGAIN);  // a holder the lock does not name
  EXPECT_EQ(failureOf([&] { (void)open("dados.txt"); }), ErrorCode::kPermissionDenied);
  // Set to 0, which differs from empty: a lock did refuse the file, but its holder is unknown. In
  // the loop above nobody refused it, so the value stayed empty.
  EXPECT_EQ(lockHolder_, 0);
}

// A file opened while a stop runs never waits on a write: a pipe that nobody reads takes what it
// can, and the rest is refused at once.
TEST_F(FollowedFileTest, AFileOpenedWithoutWaitingRefusesWhatAPipeCannotTake) {
  ASSERT_EQ(::mkfifo(pathOf("dados.txt").c_str(), 0644), 0);
  noWait_ = true;
  FollowedFile file = open("dados.txt");
  EXPECT_TRUE(file.flags.noWait);
  // A megabyte is more than a pipe holds by default, so the loop is sure to reach the point where
  // nothing more fits. The handle is open for reading too, so the pipe has a reader and the write
  // fails with EAGAIN, not with a broken pipe.
  const std::string bytes(1 << 20, 'a');
  size_t written = 0;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  SystemError error = 0;
  for (size_t done = 0; error == 0 && done < bytes.size(); done += written) {
    error = fs_.write(file.handle, std::span(data, bytes.size()).subspan(done), written);
  }
  EXPECT_EQ(error, EAGAIN);
  close(file);
}

TEST_F(FollowedFileTest, AnInterruptedOpenIsMadeAgainUnlessATerminationCame) {
  writeFile("dados.txt", "viejo");
  for (const FileOperation operation :
       {FileOperation::kOpenReadWrite, FileOperation::kStatusOfHandle,
        FileOperation::kLockExclusive, FileOperation::kReadAt, FileOperation::kSetWriteFlags}) {
    // Each kind of call fails once and succeeds when repeated. The file has no mark, so the
    // opening sets the write flag rather than seeking, and all five kinds are reached.
    fs_.failCall(operation, 1, EINTR);
  }
  int signal = 0;
  // Captures the variable by reference, so setting it to SIGHUP below changes the answer of the
  // check already installed.
  termination_ = [&signal] { return signal; };
  FollowedFile file = open("dados.txt");
  EXPECT_EQ(file.position, 5u);
  close(file);

  signal = SIGHUP;
  // The first opening used lock calls 1, interrupted, and 2, its repetition, so 3 is the first one
  // of the next opening.
  fs_.failCall(FileOperation::kLockExclusive, 3, EINTR);
  EXPECT_THROW((void)open("dados.txt"), TerminationRequest);
  EXPECT_EQ(fs_.calls(FileOperation::kClose), fs_.successes(FileOperation::kOpenReadWrite));
}

// What other processes do to the file between two of the run's writes, and where the run's next
// bytes then go. The run writes 512 bytes, the other process acts, the run follows it and writes
// 688 more.
TEST_F(FollowedFileTest, AnotherWritersChangesAreFollowed) {
  // The change from 'a' to 'b' at 600 lies inside the second write, which starts at 512, so lost,
  // doubled or misplaced bytes show.
  const std::string run = std::string(600, 'a') + std::string(600, 'b');
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    std::string expected;
  };
  // Appended or cut, the file stays the same one and the rest goes to its current end: cut to 100
  // bytes, it ends with 100 + 688 = 788. Once it is removed, the first 512 bytes are gone with it
  // and the new file holds only the later 688.
  const Case cases[] = {
      {"nothing", [] {}, run},
      {"an appended line", [this] { appendToFile("dados.txt", "eco\n"); },
       run.substr(0, 512) + "eco\n" + run.substr(512)},
      {"an appended end-of-file mark is never written over",
       [this] { appendToFile("dados.txt", "eco\x1Aresto"); },
       run.substr(0, 512) + "eco\x1Aresto" + run.substr(512)},
      {"the file cut to nothing",
       [this] { ASSERT_EQ(::truncate(pathOf("dados.txt").c_str(), 0), 0); }, run.substr(512)},
      {"the file cut to 100 bytes",
       [this] { ASSERT_EQ(::truncate(pathOf("dados.txt").c_str(), 100), 0); },
       run.substr(0, 100) + run.substr(512)},
      {"the file replaced by a rename",
       [this] {
         writeFile("nuevo.tmp", "nuevo\r\n");
         ASSERT_EQ(::rename(pathOf("nuevo.tmp").c_str(), pathOf("dados.txt").c_str()), 0);
       },
       "nuevo\r\n" + run.substr(512)},
      {"the file replaced by one with a mark",
       [this] {
         // A replacement is opened as a new file, so its mark counts, unlike one appended to the
         // open file. Output starts at 5 and its 688 bytes cover the mark and "viejo".
         writeFile("nuevo.tmp", "nuevo\x1Aviejo");
         ASSERT_EQ(::rename(pathOf("nuevo.tmp").c_str(), pathOf("dados.txt").c_str()), 0);
       },
       "nuevo" + run.substr(512)},
      {"the file removed", [this] { ASSERT_EQ(::unlink(pathOf("dados.txt").c_str()), 0); },
       run.substr(512)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(pathOf("dados.txt").c_str());
    FollowedFile file = open("dados.txt");
    writeTo(file, run.substr(0, 512));
    c.meanwhile();
    file.follow(context());
    writeTo(file, run.substr(512));
    close(file);
    EXPECT_EQ(readFile("dados.txt"), c.expected);
  }
}

// The mark rule holds for the file as the run found it: a line appended after the mark by another
// process, before the run's first write, is kept, and the run's bytes follow it.
TEST_F(FollowedFileTest, AMarkIsNotWrittenFromOnceAnotherWriterAppendedAfterIt) {
  // The two lengths put the mark on either side of the search window. With 5 bytes appended the
  // file has 14 and a new search would find the mark at 8; with 280 it has 289, the window starts
  // at 161 and the mark is out of reach. Both must end with output after the appended text.
  for (const std::string& appended : {std::string("NOTA\n"), std::string(280, 'n')}) {
    SCOPED_TRACE(appended.size());
    writeFile("dados.txt", "previo\r\n\x1A");
    FollowedFile file = open("dados.txt");
    ASSERT_EQ(file.position, 8u);
    appendToFile("dados.txt", appended);
    file.follow(context());
    EXPECT_FALSE(file.writesAtMark());
    writeTo(file, "bloque\r\n");
    close(file);
    EXPECT_EQ(readFile("dados.txt"), "previo\r\n\x1A" + appended + "bloque\r\n");
  }
}

// The run's own bytes, end-of-file marks among them, are what it left: following the file then
// costs one look at the path and moves nothing.
TEST_F(FollowedFileTest, TheRunsOwnBytesAreNotTakenForAnotherWriters) {
  FollowedFile file = open("dados.txt");
  writeTo(file, "uno\x1A");
  // Taken after the opening, so that only reads made by follow() can change it: a new search of
  // the tail would find the run's own mark at 3 and write over it.
  const int reads = fs_.calls(FileOperation::kReadAt);
  file.follow(context());
  EXPECT_EQ(fs_.calls(FileOperation::kReadAt), reads);
  EXPECT_EQ(fs_.calls(FileOperation::kStatusOfPath), 1);
  EXPECT_EQ(file.position, 4u);
  writeTo(file, "dos");
  close(file);
  EXPECT_EQ(readFile("dados.txt"),
            "uno\x1A"
            "dos");
}

TEST_F(FollowedFileTest, AFileOpenedAgainAfterARemovalIsCreatedAndLocked) {
  FollowedFile file = open("dados.txt");
  ASSERT_EQ(::unlink(pathOf("dados.txt").c_str()), 0);
  file.follow(context());
  EXPECT_TRUE(stdfs::exists(pathOf("dados.txt")));
  // One creation by the opening and one by follow(). The old handle still refers to the removed
  // file, so only the look at the path reveals that the name is gone.
  EXPECT_EQ(fs_.calls(FileOperation::kCreateEmpty), 2);
  EXPECT_THROW(LockHoldingProcess other(pathOf("dados.txt")), std::runtime_error);
  close(file);
  EXPECT_EQ(fs_.calls(FileOperation::kClose), fs_.successes(FileOperation::kOpenReadWrite));
}

// Each call made to follow another writer's append fails in turn: the step stops with the call's
// report, the file stays open and keeps what it had.
TEST_F(FollowedFileTest, AFailureWhileFollowingAnAppendIsReportedAndTheFileStaysOpen) {
  // The failures are armed after the opening, so call 1 must be one that the opening does not
  // make. It does not look at the path by name, and in the last case the mark makes it seek, which
  // leaves the first setting of write flags to follow().
  const struct {
    const char* what;
    const char* before;    // the file as the run finds it
    const char* appended;  // by the other writer
    FileOperation failing;
    int nth;  // the failing call, counted from the opening's first
    SystemError error;
    ErrorCode code;
  } cases[] = {
      {"looking at the path", "", "eco\n", FileOperation::kStatusOfPath, 1, EIO,
       ErrorCode::kDeviceIoError},
      {"looking at the path, refused", "", "eco\n", FileOperation::kStatusOfPath, 1, EACCES,
       ErrorCode::kPathFileAccessError},
      {"leaving the mark for the end", "viejo\x1A", "eco\n", FileOperation::kSetWriteFlags, 1, EIO,
       ErrorCode::kDeviceIoError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("dados.txt", c.before);
    FakeFileSystem fs(posix_);
    const FollowContext context{fs, {}, false, lockHolder_};
    FollowedFile file = FollowedFile::open(pathOf("dados.txt"), context);
    appendToFile("dados.txt", c.appended);
    const std::string before = readFile("dados.txt");
    fs.failCall(c.failing, c.nth, c.error);
    EXPECT_EQ(failureOf([&] { file.follow(context); }), c.code);
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(readFile("dados.txt"), before);
    (void)fs.close(file.handle);
  }
}

// A replaced or removed file that cannot be opened again: the step stops with the reason and the
// file is closed, the old handle and any new one.
TEST_F(FollowedFileTest, AFailedReopeningLeavesTheFileClosed) {
  const struct {
    const char* what;
    std::function<void(FakeFileSystem&)> meanwhile;
    ErrorCode code;
  } cases[] = {
      {"replaced by a directory",
       [this](FakeFileSystem&) {
         ASSERT_EQ(::unlink(pathOf("dados.txt").c_str()), 0);
         ASSERT_EQ(::mkdir(pathOf("dados.txt").c_str(), 0755), 0);
       },
       ErrorCode::kPathFileAccessError},
      {"replaced by a read-only file",
       [this](FakeFileSystem&) {
         writeFile("nuevo.tmp", "x");
         setMode("nuevo.tmp", 0444);
         ASSERT_EQ(::rename(pathOf("nuevo.tmp").c_str(), pathOf("dados.txt").c_str()), 0);
       },
       ErrorCode::kPathFileAccessError},
      {"removed, and no descriptor left to create it",
       [this](FakeFileSystem& fs) {
         ASSERT_EQ(::unlink(pathOf("dados.txt").c_str()), 0);
         // Creation number 1 was made by the opening, since the loop starts without a file; number
         // 2 is the one in follow().
         fs.failCall(FileOperation::kCreateEmpty, 2, EMFILE);
       },
       ErrorCode::kTooManyFiles},
      {"removed, and the old handle's close fails",
       [this](FakeFileSystem& fs) {
         ASSERT_EQ(::unlink(pathOf("dados.txt").c_str()), 0);
         fs.failCall(FileOperation::kClose, 1, EIO);
       },
       ErrorCode::kDeviceIoError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    stdfs::remove_all(pathOf("dados.txt"), ignored);
    FakeFileSystem fs(posix_);
    const FollowContext context{fs, {}, false, lockHolder_};
    FollowedFile file = FollowedFile::open(pathOf("dados.txt"), context);
    c.meanwhile(fs);
    EXPECT_EQ(failureOf([&] { file.follow(context); }), c.code);
    EXPECT_FALSE(file.isOpen());
    // The count of closes includes failed ones, so the last case also balances: its old handle is
    // closed once, without success, and not tried again.
    EXPECT_EQ(fs.calls(FileOperation::kClose), fs.successes(FileOperation::kOpenReadWrite));
  }
}

// A file put in place of the open one and locked by another run: its lock is waited for a short
// while (the other may be a run just ending), then the step stops with "Permission denied" and
// names the holder; the file is closed and neither file touched.
TEST_F(FollowedFileTest, AReplacementLockedByAnotherProcessIsWaitedForThenRefused) {
  for (const LockKind kind : {LockKind::kProcess, LockKind::kOpenFile}) {
    SCOPED_TRACE(kind == LockKind::kProcess ? "a process lock" : "a lock of the open file");
    ::unlink(pathOf("dados.txt").c_str());
    lockHolder_.reset();
    FollowedFile file = open("dados.txt");
    writeFile("nuevo.tmp", "nuevo");
    // Locked under its temporary name before the rename. A lock belongs to the file and not to its
    // name, so it is already in force when dados.txt comes to mean this file.
    LockHoldingProcess other(pathOf("nuevo.tmp"), kind);
    ASSERT_EQ(::rename(pathOf("nuevo.tmp").c_str(), pathOf("dados.txt").c_str()), 0);
    const int pauses = fs_.calls(FileOperation::kPause);
    EXPECT_EQ(failureOf([&] { file.follow(context()); }), ErrorCode::kPermissionDenied);
    // Each try that finds the lock taken is followed by one pause, 20 in all, before the refusal.
    // Pauses are counted as a difference because the loop shares one fake.
    EXPECT_EQ(fs_.calls(FileOperation::kPause) - pauses, kReplacementLockTries);
    EXPECT_EQ(lockHolder_, other.pid());
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readFile("dados.txt"), "nuevo");
  }
}

TEST_F(FollowedFileTest, AReplacementWhoseLockIsLetGoWhileWaitingIsTaken) {
  FollowedFile file = open("dados.txt");
  writeFile("nuevo.tmp", "nuevo");
  LockHoldingProcess other(pathOf("nuevo.tmp"));
  ASSERT_EQ(::rename(pathOf("nuevo.tmp").c_str(), pathOf("dados.txt").c_str()), 0);
  // Two pauses pass with the lock still held and it goes just before the third, so the next try
  // succeeds and exactly three are counted. A wait that ends well must leave no holder behind.
  fs_.beforeCall(FileOperation::kPause, 3, [&other] { other.letGo(); });
  file.follow(context());
  EXPECT_EQ(fs_.calls(FileOperation::kPause), 3);
  EXPECT_FALSE(lockHolder_);
  writeTo(file, "!");
  EXPECT_THROW(LockHoldingProcess again(pathOf("dados.txt")), std::runtime_error);
  close(file);
  EXPECT_EQ(readFile("dados.txt"), "nuevo!");
}

// While a stop runs, nothing waits: a locked replacement is refused at once.
TEST_F(FollowedFileTest, AStopDoesNotWaitForTheLockOfAReplacement) {
  FollowedFile file = open("dados.txt");
  writeFile("nuevo.tmp", "nuevo");
  LockHoldingProcess other(pathOf("nuevo.tmp"));
  ASSERT_EQ(::rename(pathOf("nuevo.tmp").c_str(), pathOf("dados.txt").c_str()), 0);
  // Set only after the opening, so that just follow() runs under the no-wait rule.
  noWait_ = true;
  EXPECT_EQ(failureOf([&] { file.follow(context()); }), ErrorCode::kPermissionDenied);
  EXPECT_EQ(fs_.calls(FileOperation::kPause), 0);
}

// A symbolic link is followed when the run opens dados.txt at its start, never when it opens it
// again after a replacement: the link may lead to a file the run must not write.
TEST_F(FollowedFileTest, ALinkPutInPlaceOfTheFileIsNotFollowed) {
  writeFile("destino.txt", "ajeno\r\n");
  ASSERT_EQ(::symlink(pathOf("destino.txt").c_str(), pathOf("dados.txt").c_str()), 0);
  FollowedFile linked = open("dados.txt");  // at the start: the link's target
  writeTo(linked, "bloque\r\n");
  close(linked);
  EXPECT_EQ(readFile("destino.txt"), "ajeno\r\nbloque\r\n");
  // Removes the link itself and leaves destino.txt, whose contents the loop below compares.
  ASSERT_EQ(::unlink(pathOf("dados.txt").c_str()), 0);

  // A link to a file, and one to nothing yet (which a creation would make).
  for (const std::string target : {"destino.txt", "nuevo.txt"}) {
    SCOPED_TRACE(target);
    ::unlink(pathOf("dados.txt").c_str());
    FollowedFile file = open("dados.txt");
    writeTo(file, "bloque\r\n");
    // symlink() does not replace an existing name, so the link is made beside the file and renamed
    // over it, which swaps it in one step.
    ASSERT_EQ(::symlink(pathOf(target).c_str(), pathOf("enlace").c_str()), 0);
    ASSERT_EQ(::rename(pathOf("enlace").c_str(), pathOf("dados.txt").c_str()), 0);
    EXPECT_EQ(failureOf([&] { file.follow(context()); }), ErrorCode::kPathFileAccessError);
    EXPECT_FALSE(file.isOpen());
    // The last open must have asked the system itself to refuse a link. A check of the path before
    // a normal open would leave a moment in which a link could be put there.
    EXPECT_EQ(fs_.openLinkRules().back(), FinalLink::kRefuse);
    EXPECT_EQ(readFile("destino.txt"), "ajeno\r\nbloque\r\n");
    EXPECT_FALSE(stdfs::exists(pathOf("nuevo.txt")));
  }
}

TEST_F(FollowedFileTest, AnInterruptedCloseOfTheReplacedFileStillOpensTheNewOne) {
  FollowedFile file = open("dados.txt");
  writeTo(file, "viejo");
  ASSERT_EQ(::unlink(pathOf("dados.txt").c_str()), 0);
  // Unlike the EIO on the same close in an earlier test, which ends the step with the file closed,
  // an interruption must let follow() go on to create and open the new file. "viejo" stays with
  // the removed one.
  fs_.failCall(FileOperation::kClose, 1, EINTR);
  file.follow(context());
  writeTo(file, "nuevo");
  close(file);
  EXPECT_EQ(readFile("dados.txt"), "nuevo");
}

}  // namespace
}  // namespace dados
