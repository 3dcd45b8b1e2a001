// dados-grafico: the exact chances of a roll, from a results file or the command line.
#include "grafico/grafico_run.h"
#include "grafico/system_posix.h"

int main(int argc, char** argv) {
  dados::grafico::PosixSystem system;
  const dados::grafico::TerminalInfo terminal = dados::grafico::queryTerminal();
  return dados::grafico::runGrafico({argv + 1, argv + argc}, system, terminal);
}
