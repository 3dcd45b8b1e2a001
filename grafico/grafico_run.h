// One run of dados-grafico, from its arguments to its exit status, over the System interface.
//
// The argument is a results file (default dados.txt; "-" for standard input) when that path
// exists or cannot be a roll, else a roll. Each readable block of the file, or the roll, is shown
// in turn: as a chart on a terminal (or anywhere with --grafico, as long as it needs to be), as a
// plain table otherwise, or written to SVG files with --svg. A damaged block is named on standard
// error and skipped. The results file is only read: a picture that would replace it is refused. A
// roll or block without the memory to be read, counted or drawn is named and skipped. A failed
// write to standard output ends the run. Exit status: the worst of 0; 1 when a block was skipped;
// 2 for a bad command line, roll or file, a lack of memory or a failed write.
#pragma once

#include <string>
#include <vector>

#include "grafico/distribution.h"
#include "grafico/system.h"

namespace dados::grafico {

inline constexpr int kStatusDone = 0;
inline constexpr int kStatusSkipped = 1;
inline constexpr int kStatusFailed = 2;

// How a roll is counted: distributionOf, or in tests one that fails (a std::bad_alloc, as a
// roll too large for the memory throws).
using CountRoll = Distribution (*)(const Roll& roll);

// `args` without the program's name.
int runGrafico(const std::vector<std::string>& args, System& system, const TerminalInfo& terminal,
               CountRoll count = distributionOf);

}  // namespace dados::grafico
