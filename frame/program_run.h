// One whole run of a dice program: start, dialogue, closing sequence, and every way it can stop.
//
// Start: "dados.txt" is opened for appending as channel 1 before anything is shown. Closing: the
// channel is closed, "edit dados.txt" runs through the command interpreter, the screen is cleared
// and the delete question takes one key ("s" or "S" deletes). A FatalError, the break and a signal
// from outside end the run through their stops, with the results file flushed and closed.
#pragma once

#include "console/console.h"
#include "console/key_source.h"
#include "console/question.h"
#include "editor/process_launcher.h"
#include "frame/dice_program.h"
#include "results_file/channel_table.h"

namespace dados {

// The real or fake implementations a run works with. REQUIRES: all outlive the run.
struct RunEnvironment {
  Console& console;
  KeySource& keys;
  Questions& questions;
  ChannelTable& channels;
  ProcessLauncher& launcher;
  bool bothStreamsAreTerminals;
};

// Runs the program to its end and returns the exit status (0, 255 after a fatal error, 128 + n
// after signal n).
int runProgram(DiceProgram& program, RunEnvironment& environment);

}  // namespace dados
