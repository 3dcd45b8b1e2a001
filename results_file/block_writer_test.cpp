#include "results_file/block_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "results_file/fake_file_system.h"
#include "results_file/scratch_directory.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

// A block of 300 bytes in numbered lines, so that any piece of it out of place shows.
std::string aBlock() {
  std::string block;
  for (int row = 0; block.size() < 300; ++row)
    block += "fila " + std::to_string(1000 + row) + "\r\n";
  return block.substr(0, 300);
}

const std::string kBlock = aBlock();
const std::string kForeign = "NOTA\n";

class BlockWriterTest;

// What a test does to the file system before the block is written.
using Setup = std::function<void(FakeFileSystem&, BlockWriterTest&)>;

struct BlockCase {
  const char* what;
  std::string found;  // dados.txt as the run finds it
  Setup setup;
  std::string expected;  // dados.txt afterwards
  SystemError error;
  BlockRemnant remnant;
  std::string block = kBlock;
};

// A fresh dados.txt holding what a test says, opened as a run opens it, the fake file system over
// the real one; write() follows the file and writes the block as the channel table does.
class BlockWriterTest : public testing::Test {
 public:
  std::string pathOf(const std::string& name) const { return dir_ + "/" + name; }

  void writeFile(const std::string& bytes) {
    std::ofstream(pathOf("dados.txt"), std::ios::binary) << bytes;
  }

  void appendToFile(const std::string& bytes) {
    std::ofstream(pathOf("dados.txt"), std::ios::binary | std::ios::app) << bytes;
  }

  std::string readFile() const {
    std::ifstream in(pathOf("dados.txt"), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  FollowContext context() { return FollowContext{fs_, termination_, false, lockHolder_}; }

  void open(const std::string& found) {
    writeFile(found);
    file_ = FollowedFile::open(pathOf("dados.txt"), context());
  }

  BlockWriteOutcome write(const std::string& block = kBlock) {
    file_.follow(context());
    const auto* data = reinterpret_cast<const uint8_t*>(block.data());
    return writeBlock(file_, context(), std::span(data, block.size()));
  }

  // Writes the case's block to its file on a fake file system of its own, prepared by the case.
  void check(const BlockCase& c);

  void TearDown() override {
    if (file_.isOpen()) (void)posix_.close(file_.handle);
  }

  ScratchDirectory scratch_{"dados-block"};
  std::string dir_ = scratch_.path();
  PosixFileSystem posix_;
  FakeFileSystem fs_{posix_};
  TerminationCheck termination_;
  std::optional<int> lockHolder_;
  FollowedFile file_;
};

void BlockWriterTest::check(const BlockCase& c) {
  SCOPED_TRACE(c.what);
  FakeFileSystem fs(posix_);
  writeFile(c.found);
  const FollowContext context{fs, {}, false, lockHolder_};
  FollowedFile file = FollowedFile::open(pathOf("dados.txt"), context);
  c.setup(fs, *this);
  file.follow(context);
  const auto* data = reinterpret_cast<const uint8_t*>(c.block.data());
  const BlockWriteOutcome outcome = writeBlock(file, context, std::span(data, c.block.size()));
  EXPECT_EQ(outcome.error, c.error);
  EXPECT_EQ(outcome.remnant, c.remnant);
  EXPECT_EQ(readFile(), c.expected);
  (void)posix_.close(file.handle);
}

TEST_F(BlockWriterTest, AFinishedBlockIsOneWriteAtTheEnd) {
  open("previo\r\n");
  appendToFile(kForeign);  // another process's line: the block follows it
  EXPECT_EQ(write().error, 0);
  EXPECT_EQ(fs_.writeSizes(), std::vector<size_t>{kBlock.size()});
  EXPECT_EQ(readFile(), "previo\r\n" + kForeign + kBlock);
}

// A block appended to the end: one write when the disk takes it; a write that fails part-way is
// cut off again, unless another process wrote after its first part, whose bytes are never cut.
TEST_F(BlockWriterTest, AppendedBlocksAreWholeOrCutOffAgain) {
  const std::string found = "previo\r\n";
  const auto limit = [](size_t bytes) {
    return [bytes](FakeFileSystem& fs, BlockWriterTest&) { fs.limitWriteSize(bytes); };
  };
  const auto limitAndFail = [](size_t bytes, int nth, SystemError error) {
    return [=](FakeFileSystem& fs, BlockWriterTest&) {
      fs.limitWriteSize(bytes);
      fs.failCall(FileOperation::kWrite, nth, error);
    };
  };
  const std::string firstPart = kBlock.substr(0, 100);
  const BlockCase cases[] = {
      {"in pieces", found, limit(100), found + kBlock, 0, BlockRemnant::kNone},
      {"a full disk after a piece", found, limitAndFail(100, 2, ENOSPC), found, ENOSPC,
       BlockRemnant::kNone},
      {"the size limit after two pieces", found, limitAndFail(100, 3, EFBIG), found, EFBIG,
       BlockRemnant::kNone},
      {"an I/O error after a piece", found, limitAndFail(100, 2, EIO), found, EIO,
       BlockRemnant::kNone},
      {"a write that stores nothing", found, limit(0), found, ENOSPC, BlockRemnant::kNone},
      {"a full disk at once", found,
       [](FakeFileSystem& fs, BlockWriterTest&) { fs.failCall(FileOperation::kWrite, 1, ENOSPC); },
       found, ENOSPC, BlockRemnant::kNone},
      {"another process appends after a piece, then the disk is full", found,
       [](FakeFileSystem& fs, BlockWriterTest& t) {
         fs.limitWriteSize(100);
         fs.beforeCall(FileOperation::kWrite, 2, [&t] { t.appendToFile(kForeign); });
         fs.failCall(FileOperation::kWrite, 2, ENOSPC);
       },
       found + firstPart + kForeign, ENOSPC, BlockRemnant::kFollowedByOther},
      {"another process appends between two pieces", found,
       [](FakeFileSystem& fs, BlockWriterTest& t) {
         fs.limitWriteSize(100);
         fs.beforeCall(FileOperation::kWrite, 2, [&t] { t.appendToFile(kForeign); });
       },
       found + firstPart + kForeign, kBlockWrittenAround, BlockRemnant::kFollowedByOther},
      {"the cut fails", found,
       [](FakeFileSystem& fs, BlockWriterTest&) {
         fs.limitWriteSize(100);
         fs.failCall(FileOperation::kWrite, 2, ENOSPC);
         fs.failCall(FileOperation::kTruncate, 1, EIO);
       },
       found + firstPart, ENOSPC, BlockRemnant::kUncut},
      {"the look before the cut fails", found,
       [](FakeFileSystem& fs, BlockWriterTest&) {
         fs.limitWriteSize(100);
         fs.failCall(FileOperation::kWrite, 2, ENOSPC);
         fs.failCall(FileOperation::kStatusOfHandle, 2, EIO);  // the first is the opening's
       },
       found + firstPart, ENOSPC, BlockRemnant::kUncut},
      {"where a piece went cannot be told", found,
       [](FakeFileSystem& fs, BlockWriterTest&) {
         fs.limitWriteSize(100);
         fs.failCall(FileOperation::kPosition, 1, EIO);
       },
       found, EIO, BlockRemnant::kNone},
      {"another process cut the file to nothing before the cut", found,
       [](FakeFileSystem& fs, BlockWriterTest& t) {
         fs.limitWriteSize(100);
         fs.beforeCall(FileOperation::kWrite, 2, [&t] { t.writeFile(""); });
         fs.failCall(FileOperation::kWrite, 2, ENOSPC);
       },
       "", ENOSPC, BlockRemnant::kNone},
  };
  for (const BlockCase& c : cases) check(c);
}

// A file that ends in a mark: the block goes to the mark's place, its part beyond the found end
// appended first, so that a line another process appends meanwhile is never written over. A
// failure cuts the block off again: the file as found when nothing of the block lies over the
// mark yet, else the file up to the mark.
TEST_F(BlockWriterTest, ABlockOverAMarkIsWholeAndNeverCoversAnotherProcessesBytes) {
  const std::string previous = "previo\r\n";
  const std::string found = previous + "\x1A" + std::string(99, 'x');  // 100 bytes from the mark
  const std::string shortBlock = kBlock.substr(0, 70);
  const auto nothing = [](FakeFileSystem&, BlockWriterTest&) {};
  const auto appendBeforeWrite = [](int nth) {
    return [nth](FakeFileSystem& fs, BlockWriterTest& t) {
      fs.beforeCall(FileOperation::kWrite, nth, [&t] { t.appendToFile(kForeign); });
    };
  };
  // Pieces of 60 bytes: the 200 bytes beyond the found end take writes 1 to 4, the 100 over the
  // mark writes 5 and 6 (a block of 70 bytes, all over the mark, writes 1 and 2); the seek at the
  // opening, to the mark, is the first.
  const auto piecesFailing = [](FileOperation operation, int nth) {
    return [=](FakeFileSystem& fs, BlockWriterTest&) {
      fs.limitWriteSize(60);
      fs.failCall(operation, nth, EIO);
    };
  };
  const BlockCase cases[] = {
      {"alone", found, nothing, previous + kBlock, 0, BlockRemnant::kNone},
      {"a block shorter than what follows the mark", found, nothing,
       previous + shortBlock + std::string(30, 'x'), 0, BlockRemnant::kNone, shortBlock},
      {"a line appended before the block", found, appendBeforeWrite(1), found + kForeign + kBlock,
       0, BlockRemnant::kNone},
      {"a line appended while the block is written", found, appendBeforeWrite(2),
       previous + kBlock + kForeign, 0, BlockRemnant::kNone},
      {"in pieces", found, piecesFailing(FileOperation::kWrite, 99), previous + kBlock, 0,
       BlockRemnant::kNone},
      {"failing beyond the found end", found, piecesFailing(FileOperation::kWrite, 3), found, EIO,
       BlockRemnant::kNone},
      {"failing on the way to the mark", found, piecesFailing(FileOperation::kSeek, 2), found, EIO,
       BlockRemnant::kNone},
      {"failing at the mark", found, piecesFailing(FileOperation::kWrite, 5), found, EIO,
       BlockRemnant::kNone},
      {"failing after a piece over the mark", found, piecesFailing(FileOperation::kWrite, 6),
       previous, EIO, BlockRemnant::kNone},
      {"a short block failing after a piece", found, piecesFailing(FileOperation::kWrite, 2),
       previous, EIO, BlockRemnant::kNone, shortBlock},
      {"a short block failing at once", found, piecesFailing(FileOperation::kWrite, 1), found, EIO,
       BlockRemnant::kNone, shortBlock},
  };
  for (const BlockCase& c : cases) check(c);
}

// After a block over the mark, the next block follows it at the end.
TEST_F(BlockWriterTest, TheBlockAfterOneOverTheMarkIsAppended) {
  open("previo\r\n\x1A" + std::string(20, 'x'));
  ASSERT_EQ(write().error, 0);
  appendToFile(kForeign);
  ASSERT_EQ(write().error, 0);
  EXPECT_EQ(readFile(), "previo\r\n" + kBlock + kForeign + kBlock);
}

// A termination signal that interrupts the block's first write, before any byte reached the file,
// ends the step and leaves the file as it was; once a byte is in the file the block is finished.
TEST_F(BlockWriterTest, ATerminationEndsTheBlockOnlyBeforeItsFirstByte) {
  int signal = 0;
  termination_ = [&signal] { return signal; };
  for (const std::string& found : {std::string("previo\r\n"), std::string("previo\r\n\x1A")}) {
    SCOPED_TRACE(found.size());
    open(found);
    signal = SIGTERM;
    fs_.interruptWrites(1);
    try {
      (void)write();
      ADD_FAILURE() << "no termination";
    } catch (const TerminationRequest& request) {
      EXPECT_EQ(request.signal(), SIGTERM);
    }
    EXPECT_EQ(readFile(), found);
    (void)posix_.close(file_.handle);
  }

  open("previo\r\n");
  fs_.limitWriteSize(100);
  fs_.beforeCall(FileOperation::kWrite, fs_.calls(FileOperation::kWrite) + 2,
                 [this] { fs_.interruptWrites(1); });
  EXPECT_EQ(write().error, 0);
  EXPECT_EQ(readFile(), "previo\r\n" + kBlock);

  signal = 0;
  (void)posix_.close(file_.handle);
  open("previo\r\n");
  fs_.limitWriteSize(1000);
  fs_.interruptWrites(3);  // with no termination, an interrupted write is made again
  EXPECT_EQ(write().error, 0);
  EXPECT_EQ(readFile(), "previo\r\n" + kBlock);
}

}  // namespace
}  // namespace dados
