// The note on standard error at the end of a run, once the terminal is restored: which process
// kept the results file when its lock refused the run, and what stayed in the file of a block
// that could not be written whole (results_file/block_writer.h).
#pragma once

#include <optional>
#include <string>

#include "results_file/block_writer.h"

namespace dados {

// The note's lines, each ended with a line feed; empty when there is nothing to tell.
// refusingLockHolder: the process whose lock refused the file (0 when unknown), nullopt when no
// lock did.
std::string closingNote(std::optional<int> refusingLockHolder, BlockRemnant remnant);

}  // namespace dados
