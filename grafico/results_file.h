// The rolls of a results file, read back from the headers of its report blocks.
//
// A results file holds report blocks separated by blank lines; lines end with CR LF, LF alone or
// CR alone. A UTF-8 byte-order mark at its start is skipped, and the file ends at its first
// end-of-file mark (1Ah): what follows is never read. A block opens with a rule of 24 "-" and a
// "Dados:" line: "N d T" for N equal dice, "N" alone for a list of N dice, one die line each
// ("label  low a high", the label cut to 5 characters, so the faces are taken from the range; a
// field too wide for its positions carries the overflow mark "%"), then the optional constant
// line, the table header and one row per total. A block is read when its header gives a roll one
// of the programs could count and its rows are the totals of that roll, in order; anything else
// (a block that does not add up, text between blocks) is a damaged block, named by the line where
// the damage was found, and reading goes on at the next block.
//
// The reader takes the file in pieces and keeps only the lines of the block it is reading (a line
// is kept up to kLongestLine bytes, more than any line of a block has), so its memory grows with
// the largest block, not with the file.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grafico/roll.h"

namespace dados::grafico {

// A line is kept up to this many bytes; a longer one can only be damage.
inline constexpr size_t kLongestLine = 256;

// One block of the file, in file order: its roll, or why it cannot be read.
struct ResultsBlock {
  int firstLine;             // the block's first line, counted from 1
  std::optional<Roll> roll;  // nullopt for a damaged block
  int damagedLine = 0;       // where the damage was found
  std::string damage;        // a Spanish sentence
  // False for text between blocks, which does not open with a block's header (and is not one of
  // the file's blocks when they are numbered).
  bool isBlock = true;
  bool outOfMemory = false;  // damaged because there was no memory to read it
};

// The next piece of the file's bytes; empty at its end.
using ReadPiece = std::function<std::string_view()>;

// The file's lines, read on demand and forgotten on request; numbered from 0 in file order.
class LineWindow {
 public:
  explicit LineWindow(ReadPiece read) : read_(std::move(read)) {}

  // Whether line `index` exists, reading on until it does or the file ends.
  // REQUIRES: index is not before a line forgotten.
  bool has(size_t index);
  // REQUIRES: has(index).
  std::string_view at(size_t index) const { return lines_[index - first_]; }
  // Forgets the lines before `index`.
  void forgetBefore(size_t index);
  // The number of the line after the last one read.
  size_t end() const { return first_ + lines_.size(); }
  size_t kept() const { return lines_.size(); }

 private:
  // Splits the next piece into lines; false when the file has ended.
  bool readPiece();
  void endFile();
  void endLine();

  ReadPiece read_;
  std::deque<std::string> lines_;
  size_t first_ = 0;        // the number of lines_.front()
  std::string_view piece_;  // the piece being split, valid until the next read_
  size_t pieceAt_ = 0;      // its first byte not yet taken
  std::string partial_;
  bool cut_ = false;  // partial_ was longer than kLongestLine
  bool afterCarriageReturn_ = false;
  bool ended_ = false;
};

// The blocks of a file, one at a time.
class ResultsReader {
 public:
  explicit ResultsReader(ReadPiece read) : lines_(std::move(read)) {}

  // The next block, or nullopt at the end of the file. A failing allocation while a block is read
  // gives that block as damaged with `outOfMemory`, and reading goes on after it; one before a
  // block is found is tried once more, and a second one throws std::bad_alloc. No byte of the file
  // is lost to a failed allocation.
  std::optional<ResultsBlock> next();

  // How many lines are kept now (their memory is what the reader holds).
  size_t linesKept() const { return lines_.kept(); }

 private:
  std::optional<ResultsBlock> nextBlock();
  // Moves at_ on to the next block start (or the end), forgetting the lines on the way.
  void skipToBlockStart();

  LineWindow lines_;
  size_t at_ = 0;              // the next line to look at
  size_t blockFirst_ = 0;      // the first line of the block being read
  bool blockIsBlock_ = false;  // it starts as a block does
  bool reading_ = false;       // between finding blockFirst_ and giving its block
};

// Every block of `text`, given to the reader in pieces of `pieceSize` bytes.
std::vector<ResultsBlock> readResultsFile(std::string_view text, size_t pieceSize = SIZE_MAX);

}  // namespace dados::grafico
