// The stops that end a run from anywhere: the fatal report, the break and a signal from outside.
//
// The top level catches FatalError, BreakRequest and TerminationRequest and hands them here. Each
// stop writes what it must straight to the console (whatever statement was in progress is
// abandoned), closes every results channel so that no report block written before is lost (without
// waiting on a pipe or device that cannot take the bytes, so a stop never blocks), runs the
// shutdown prompt when both standard streams are the terminal drawn as a screen (never in line
// mode, never for a signal), and returns the exit status; the caller restores the terminal and
// returns it from main.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_source.h"
#include "results_file/channel_table.h"
#include "stops/fatal_error.h"

namespace dados {

inline constexpr int kFatalExitStatus = 255;
inline constexpr int kBreakExitStatus = 0;
inline constexpr int kSignalExitBase = 128;

// Every module name is 8 bytes: seven letters and a pad blank.
inline constexpr size_t kModuleNameLength = 8;

// The pause after "Hit any key" is shown and before its key is taken: keys typed until it ends
// are discarded.
inline constexpr std::chrono::milliseconds kPromptPause{200};

// Sleeps for `duration`: the real pause of the prompt.
void sleepFor(std::chrono::milliseconds duration);

struct StopContext {
  Console& console;
  KeySource& keys;
  ChannelTable& channels;
  std::string_view moduleName;   // "volmera " or "tesquin "
  bool bothStreamsAreTerminals;  // drawn as a screen: decides the "Hit any key" prompt
  // Waits out kPromptPause; tests give one that records instead of sleeping.
  std::function<void(std::chrono::milliseconds)> pause = sleepFor;
};

// The report as console bytes: a line end, the message, for codes below 9800h the location part,
// a line end. Line ends are CR (the console makes them line ends).
std::string fatalReportText(uint16_t code, CodeLocation location, std::string_view moduleName);

// Reports `error`, closes every channel (a failing close gets its own report), runs the shutdown
// prompt and returns 255.
int fatalStop(const FatalError& error, StopContext& context);

// Writes "*Break*" where the cursor stands (the break key has already discarded the keys waiting
// behind it), closes every channel, runs the shutdown prompt and returns 0.
int breakStop(StopContext& context);

// Closes every channel (buffered output reaches the file) and returns 128 + the signal number.
int terminationStop(int signal, StopContext& context);

}  // namespace dados
