// The rolls of a results file, read back from the headers of its report blocks.
//
// A results file holds report blocks separated by blank lines; lines end with CR LF (LF alone is
// taken too) and a trailing end-of-file mark (1Ah) is ignored. A block opens with a rule of 24
// "-" and a "Dados:" line: "N d T" for N equal dice, "N" alone for a list of N dice, one die line
// each ("label  low a high", the label cut to 5 characters, so the faces are taken from the range;
// a field too wide for its positions carries the overflow mark "%"), then the optional constant
// line, the table header and one row per total. A block is read when its header gives a roll one
// of the programs could count and its rows are the totals of that roll, in order; anything else
// (a block that does not add up, text between blocks) is a damaged block, named by the line where
// the damage was found, and reading goes on at the next block.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grafico/roll.h"

namespace dados::grafico {

// One block of the file, in file order: its roll, or why it cannot be read.
struct ResultsBlock {
  int firstLine;             // the block's first line, counted from 1
  std::optional<Roll> roll;  // nullopt for a damaged block
  int damagedLine = 0;       // where the damage was found
  std::string damage;        // a Spanish sentence
};

std::vector<ResultsBlock> readResultsFile(std::string_view text);

}  // namespace dados::grafico
