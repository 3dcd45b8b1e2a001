// The command line of a dice program: --help and --version, as Linux programs answer them.
//
// Only the arguments "--help" and "--version" are read; the first of them decides and every other
// argument is ignored, as the programs always did. Both answers are texts for the Linux terminal,
// in UTF-8 (unlike the dialogue's code page 437), written to standard output with exit status 0
// before anything of a run is set up: no terminal, no signal handlers, no results file. An answer
// that standard output does not take is reported on standard error, with exit status 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dados {

enum class CommandLineRequest : uint8_t { kRunDialogue, kShowHelp, kShowVersion };

// What a program says of itself in its help text (UTF-8).
struct ProgramHelp {
  std::string_view name;     // the command, e.g. "volmera"
  std::string_view summary;  // what it computes and what it asks, ended by a line end
  std::string_view example;  // a whole calculation with piped answers, one command line
};

// REQUIRES: argv holds argc entries, argv[0] the program's name.
CommandLineRequest readCommandLine(int argc, const char* const* argv);

// The usage line, the program's summary, the shared paragraphs and the manual page's name.
std::string helpText(const ProgramHelp& help);
// "name (dados) version", one line.
std::string versionText(std::string_view name, std::string_view version);

// Writes the answer to the request on standard output and returns the exit status: 0, or 1 after
// a message on standard error when the write failed ("volmera: no se puede escribir en la salida
// estándar: Disk full").
// REQUIRES: request is not kRunDialogue.
int answerOnStandardOutput(CommandLineRequest request, const ProgramHelp& help);

}  // namespace dados
