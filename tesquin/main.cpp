// tesquin: the odds of dice given one by one, each added or subtracted, plus a constant.
#include "frame/command_line.h"
#include "frame/terminal_run.h"
#include "tesquin/mixed_dice_help.h"
#include "tesquin/mixed_dice_program.h"

int main(int argc, char** argv) {
  const dados::CommandLineRequest request = dados::readCommandLine(argc, argv);
  if (request != dados::CommandLineRequest::kRunDialogue) {
    return dados::answerOnStandardOutput(request, dados::kMixedDiceHelp);
  }
  dados::MixedDiceProgram program;
  return dados::runOnStandardStreams(program);
}
