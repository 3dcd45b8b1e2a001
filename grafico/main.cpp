// dados-grafico: the exact chances of a roll, from a results file or the command line.
#include <new>

#include "grafico/grafico_run.h"
#include "grafico/system_posix.h"
#include "grafico/texts.h"

int main(int argc, char** argv) {
  dados::grafico::occupyClosedStandardStreams();
  dados::grafico::PosixSystem system;
  system.stopForLackOfMemory(dados::grafico::kStatusFailed);
  try {
    const dados::grafico::TerminalInfo terminal = dados::grafico::queryTerminal();
    return dados::grafico::runGrafico({argv + 1, argv + argc}, system, terminal);
  } catch (const std::bad_alloc&) {
    // Not even the memory for a message of the run's own.
    system.writeError(dados::grafico::texts::kNoMemoryAtAll);
    return dados::grafico::kStatusFailed;
  }
}
