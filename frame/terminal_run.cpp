#include "frame/terminal_run.h"

#include <optional>

#include "console/standard_streams.h"
#include "console/termination_signal.h"
#include "frame/program_run.h"

namespace dados {

int runOnStandardStreams(DiceProgram& program) {
  openMissingStandardStreams();
  installTerminationHandlers();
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
  const int status = runProgram(program, environment);
  streams.reset();
  return status;
}

}  // namespace dados
