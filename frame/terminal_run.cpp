#include "frame/terminal_run.h"

#include <unistd.h>

#include <new>
#include <optional>
#include <string>

#include "console/output_stream.h"
#include "counting/count_allocation.h"
#include "frame/closing_note.h"
#include "frame/fatal_stop.h"
#include "frame/heap_tuning.h"
#include "frame/program_run.h"
#include "frame/standard_streams.h"
#include "stops/emergency_stop.h"
#include "stops/termination_signal.h"

namespace dados {
namespace {

// Tells on standard error what the user should know of the results file.
void writeClosingNote(const ChannelTable& channels) {
  const std::string note = closingNote(channels.refusingLockHolder(), channels.blockRemnant());
  if (note.empty()) return;
  FdOutputStream error(STDERR_FILENO);
  error.write(note);
}

[[noreturn]] void stopForLackOfMemory() { emergencyStop(ErrorCode::kOutOfMemory); }

// The run with its real implementations; the memory they need may be missing.
int runWithStandardStreams(DiceProgram& program) {
  std::optional<StandardStreams> streams;
  try {
    streams.emplace();
  } catch (const FatalError& error) {
    return reportOnStandardOutput(error, program.texts().moduleName);
  }
  ChannelTable channels(streams->fileSystem());
  Questions questions(streams->console(), streams->display(), streams->keys());
  RunEnvironment environment{streams->console(), streams->keys(),     questions,
                             channels,           streams->launcher(), streams->bothAreTerminals()};
  // Memory running out inside the big numbers ends the run here, where it stands.
  StopContext stop{streams->console(), streams->keys(), channels, program.texts().moduleName,
                   streams->bothAreTerminals()};
  EmergencyStop emergency([&](const FatalError& error) {
    const int status = fatalStop(error, stop);
    streams.reset();
    return status;
  });
  const int status = runProgram(program, environment);
  streams.reset();
  writeClosingNote(channels);
  return status;
}

}  // namespace

int runOnStandardStreams(DiceProgram& program) {
  openMissingStandardStreams();
  installTerminationHandlers();
  keepFreedMemoryForTheNextCalculation();
  useCountAllocation(stopForLackOfMemory);
  try {
    return runWithStandardStreams(program);
  } catch (const std::bad_alloc&) {
    // No memory to set the run up (the terminal is restored already): the start-up report where
    // the cursor stands, no line end, no location.
    FdOutputStream out(STDOUT_FILENO);
    out.write(messageText(ErrorCode::kStartupOutOfMemory));
    return kFatalExitStatus;
  }
}

}  // namespace dados
