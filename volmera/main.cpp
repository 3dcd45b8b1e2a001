// volmera: the odds of N equal dice of T faces plus a constant.
#include "frame/command_line.h"
#include "frame/terminal_run.h"
#include "volmera/equal_dice_help.h"
#include "volmera/equal_dice_program.h"

int main(int argc, char** argv) {
  const dados::CommandLineRequest request = dados::readCommandLine(argc, argv);
  if (request != dados::CommandLineRequest::kRunDialogue) {
    return dados::answerOnStandardOutput(request, dados::kEqualDiceHelp);
  }
  dados::EqualDiceProgram program;
  return dados::runOnStandardStreams(program);
}
