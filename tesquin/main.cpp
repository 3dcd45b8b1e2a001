// tesquin: the odds of dice given one by one, each added or subtracted, plus a constant.
#include "frame/terminal_run.h"
#include "tesquin/mixed_dice_program.h"

int main() {
  dados::MixedDiceProgram program;
  return dados::runOnStandardStreams(program);
}
