// A run on this process's own standard streams: the real implementations wired into a run.
#pragma once

#include "frame/dice_program.h"

namespace dados {

// The whole program: returns its exit status for main.
int runOnStandardStreams(DiceProgram& program);

}  // namespace dados
