// A run on this process's own standard streams: the real implementations picked and wired.
//
// Standard output decides the console (the screen model on the terminal, or a byte stream);
// standard input decides the keys (raw terminal keys, or redirected bytes); each is decided once,
// here. The terminal is restored before the exit status is returned, whatever ended the run.
#pragma once

#include "frame/dice_program.h"

namespace dados {

// The whole program: returns its exit status for main.
int runOnStandardStreams(DiceProgram& program);

// Opens /dev/null on each of standard input, output and error that is closed, so that no file the
// run opens later (the results file) takes one of their descriptors and receives console bytes.
void openMissingStandardStreams();

}  // namespace dados
