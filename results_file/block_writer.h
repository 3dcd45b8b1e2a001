// Writing a finished report block to the regular file it belongs to, in one piece.
//
// A block goes to the end of the file in one write (the handle appends, so the kernel places the
// whole write after whatever another process appended, and nothing of theirs lands inside it).
// While the file is as the run found it and ends in a mark, the block goes to the mark's place
// instead: its part beyond the found end first, at the end, then the part over the mark and the
// bytes after it; had another process appended before the first part landed, that part is taken
// back and the block goes whole to the end. So no byte this run did not write is overwritten.
//
// A write that stores fewer bytes than asked (a full disk, the file-size limit) is carried on; when
// a later one fails, or another process's bytes came between two parts, the block's bytes in the
// file are cut off again (the file is truncated to where the block began: the found end, or the
// mark once part of the block lies over it, what followed the mark going with it) provided nothing
// follows them; otherwise they stay, and the outcome says so. A file is never cut below where this
// run's block began.
#pragma once

#include <cerrno>
#include <cstdint>
#include <span>

#include "results_file/file_system.h"
#include "results_file/followed_file.h"

namespace dados {

// What stays of a block that could not be written whole.
enum class BlockRemnant : uint8_t {
  kNone,             // nothing: the file is as before the block
  kFollowedByOther,  // part of it, followed by bytes of another process, which are never cut
  kUncut,            // part of it: the cut failed
};

// The failure of a block whose bytes came apart in the file: another process wrote between them.
inline constexpr SystemError kBlockWrittenAround = EBUSY;

struct BlockWriteOutcome {
  SystemError error = 0;  // 0 when the whole block is in the file
  BlockRemnant remnant = BlockRemnant::kNone;
};

// Writes block to the followed file. A termination signal that interrupts the first write, before
// any byte reached the file, throws TerminationRequest; later interruptions are carried on, since
// writes to a regular file do not wait.
// REQUIRES: file is a regular file, open, followed (FollowedFile::follow) just before.
[[nodiscard]] BlockWriteOutcome writeBlock(FollowedFile& file, const FollowContext& context,
                                           std::span<const uint8_t> block);

}  // namespace dados
