#include "results_file/block_writer.h"

#include <algorithm>

#include "stops/termination_signal.h"

namespace dados {
namespace {

// Where bytes of the block lie in the file: [start, end).
struct Placement {
  uint64_t start = 0;
  uint64_t end = 0;
};

// The writes of one block, and what they did to the file.
class BlockWrite {
 public:
  BlockWrite(FollowedFile& file, const FollowContext& context) : file_(file), context_(context) {}

  BlockWriteOutcome run(std::span<const uint8_t> block);

 private:
  // The block goes whole to the end of the file.
  BlockWriteOutcome appendWhole(std::span<const uint8_t> block);
  // Writes bytes at the end of the file; placed is where they went (asked of the system when
  // tellPlace, or when they took more than one write; else taken to follow what the run left).
  [[nodiscard]] SystemError append(std::span<const uint8_t> bytes, bool tellPlace,
                                   Placement& placed);
  // Writes bytes at the file position, over bytes of the file as the run found it; done counts
  // what was written.
  [[nodiscard]] SystemError overwrite(std::span<const uint8_t> bytes, size_t& done);
  // One write; written is what it stored, never 0 without an error.
  [[nodiscard]] SystemError writeOnce(std::span<const uint8_t> bytes, size_t& written);
  [[nodiscard]] SystemError setAtEnd(bool atEnd);
  // The block failed with error after placed reached the file: placed is cut off again.
  BlockWriteOutcome failed(SystemError error, Placement placed);
  BlockRemnant cutBack(Placement placed);

  // Until a byte of the block is in the file, a termination signal ends an interrupted call.
  template <typename Call>
  SystemError retried(Call call) {
    return retryInterrupted(begun_ ? TerminationCheck() : context_.termination, call);
  }

  FollowedFile& file_;
  const FollowContext& context_;
  bool begun_ = false;  // a byte of the block has reached the file
  bool apart_ = false;  // another process's bytes came between two parts of the block
};

BlockWriteOutcome BlockWrite::run(std::span<const uint8_t> block) {
  if (!file_.writesAtMark()) return appendWhole(block);

  const uint64_t foundEnd = file_.status.size;
  const auto overMark = static_cast<size_t>(foundEnd - file_.position);
  if (block.size() <= overMark) {
    // Only bytes of the file as the run found it are overwritten; the file does not grow.
    size_t overwritten = 0;
    if (const SystemError error = overwrite(block, overwritten)) {
      if (overwritten == 0) return {error, BlockRemnant::kNone};
      return failed(error, Placement{file_.position, foundEnd});  // cut off from the mark
    }
    file_.position += block.size();
    return {};
  }
  Placement beyond;
  if (const SystemError error = append(block.subspan(overMark), true, beyond)) {
    return failed(error, beyond);
  }
  if (beyond.start != foundEnd) {
    // Another process appended first: its bytes are not overwritten, the block follows them.
    if (const BlockRemnant remnant = cutBack(beyond); remnant != BlockRemnant::kNone) {
      return {kBlockWrittenAround, remnant};
    }
    return appendWhole(block);
  }
  SystemError error = setAtEnd(false);
  if (error == 0) error = retried([&] { return context_.fs.seek(file_.handle, file_.position); });
  size_t overwritten = 0;
  if (error == 0) error = overwrite(block.first(overMark), overwritten);
  if (error) {
    // Once part of it lies over the mark, the block begins there, and is cut off from there: what
    // followed the mark goes with it, as the whole block would have covered it.
    return failed(error, overwritten > 0 ? Placement{file_.position, beyond.end} : beyond);
  }
  file_.position = file_.status.size = beyond.end;
  return {};
}

BlockWriteOutcome BlockWrite::appendWhole(std::span<const uint8_t> block) {
  Placement placed;
  if (const SystemError error = append(block, false, placed)) return failed(error, placed);
  file_.position = file_.status.size = placed.end;
  return {};
}

SystemError BlockWrite::append(std::span<const uint8_t> bytes, bool tellPlace, Placement& placed) {
  placed = {file_.status.size, file_.status.size};
  if (const SystemError error = setAtEnd(true)) return error;
  size_t done = 0;
  while (done < bytes.size()) {
    size_t written = 0;
    if (const SystemError error = writeOnce(bytes.subspan(done), written)) return error;
    if (done == 0 && written == bytes.size() && !tellPlace) {
      placed.end += written;
      return 0;
    }
    // Where this part ended; should the system not tell, where the run expects it.
    uint64_t end = placed.end + written;
    const SystemError asked = retried([&] { return context_.fs.position(file_.handle, end); });
    const uint64_t partStart = end - written;
    if (done > 0 && partStart != placed.end) {
      apart_ = true;  // the earlier parts stay where they are, before the other's bytes
      placed = {partStart, end};
      return kBlockWrittenAround;
    }
    if (done == 0) placed.start = partStart;
    placed.end = end;
    if (asked) return asked;
    done += written;
  }
  return 0;
}

SystemError BlockWrite::overwrite(std::span<const uint8_t> bytes, size_t& done) {
  for (done = 0; done < bytes.size();) {
    size_t written = 0;
    if (const SystemError error = writeOnce(bytes.subspan(done), written)) return error;
    done += written;
  }
  return 0;
}

SystemError BlockWrite::writeOnce(std::span<const uint8_t> bytes, size_t& written) {
  written = 0;
  if (const SystemError error =
          retried([&] { return context_.fs.write(file_.handle, bytes, written); })) {
    return error;
  }
  if (written == 0) return ENOSPC;  // nothing stored: the disk is taken as full
  written = std::min(written, bytes.size());
  begun_ = true;
  return 0;
}

SystemError BlockWrite::setAtEnd(bool atEnd) {
  if (file_.flags.atEnd == atEnd) return 0;
  const WriteFlags wanted{atEnd, file_.flags.noWait};
  if (const SystemError error =
          retried([&] { return context_.fs.setWriteFlags(file_.handle, wanted); })) {
    return error;
  }
  file_.flags = wanted;
  return 0;
}

BlockWriteOutcome BlockWrite::failed(SystemError error, Placement placed) {
  BlockRemnant remnant = cutBack(placed);
  if (apart_) remnant = BlockRemnant::kFollowedByOther;
  return {error, remnant};
}

BlockRemnant BlockWrite::cutBack(Placement placed) {
  if (placed.end <= placed.start) return BlockRemnant::kNone;
  FileStatus now;
  if (retried([&] { return context_.fs.statusOfHandle(file_.handle, now); }) != 0) {
    return BlockRemnant::kUncut;
  }
  if (now.size > placed.end) return BlockRemnant::kFollowedByOther;
  if (now.size <= placed.start) return BlockRemnant::kNone;  // cut by another process already
  if (retried([&] { return context_.fs.truncate(file_.handle, placed.start); }) != 0) {
    return BlockRemnant::kUncut;
  }
  file_.position = file_.status.size = placed.start;
  return BlockRemnant::kNone;
}

}  // namespace

BlockWriteOutcome writeBlock(FollowedFile& file, const FollowContext& context,
                             std::span<const uint8_t> block) {
  return BlockWrite(file, context).run(block);
}

}  // namespace dados
