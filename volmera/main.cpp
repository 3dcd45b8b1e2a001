// volmera: the odds of N equal dice of T faces plus a constant.
#include "frame/terminal_run.h"
#include "volmera/equal_dice_program.h"

int main() {
  dados::EqualDiceProgram program;
  return dados::runOnStandardStreams(program);
}
