// The command line of dados-grafico: options, then at most one file name or roll.
//
// Options are long ("--ascii", "--grafico", "--mas", "--menos", "--svg FILE" or "--svg=FILE",
// "--help", "--version"); "--" ends them. Anything else is the one argument, "-" (standard input)
// and "-d6+4" included.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "grafico/distribution.h"

namespace dados::grafico {

struct Options {
  bool ascii = false;
  bool chart = false;                   // --grafico: the chart even when not on a terminal
  ChanceView view = ChanceView::kEach;  // --mas, --menos
  bool help = false;
  bool version = false;
  std::optional<std::string> svgPath;   // ends in ".svg"
  std::optional<std::string> argument;  // a file name, "-" or a roll
};

struct CommandLine {
  Options options;
  std::string error;  // a Spanish sentence when the line cannot be used
};

// `args` without the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace dados::grafico
