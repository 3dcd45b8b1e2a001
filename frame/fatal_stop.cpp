/*
 * Turns a stop into what the user sees and an exit status, which is returned to the caller rather
 * than passed to exit. The fatal and break paths write their message, close the channels and only
 * then run the prompt, so buffered results are handed on before anything waits for a key. The
 * signal path writes no message and asks for no key.
 */
#include "frame/fatal_stop.h"

#include <cstdio>
#include <thread>

namespace dados {
namespace {

std::string hex4(uint16_t value) {
  // Four hex digits and the terminating null; 0216h gives "0216", and FFFFh still fits.
  char text[5];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
  return text;
}

// Drops waiting keys, waits for one key without echo, drops the rest of it; an input that has
// ended or a signal ends the wait as well, the stop goes on.
void waitForAnyKey(KeySource& keys) {
  try {
    keys.discardWaiting();
    keys.nextKeyByte();
    keys.discardWaiting();
  } catch (const FatalError&) {
  } catch (const TerminationRequest&) {
  }
}

void shutdown(uint16_t code, StopContext& context) {
  if (code != 0 && code < kFirstCodeWithoutLocation && context.bothStreamsAreTerminals) {
    context.console.write(kConsoleLineEnd);
    context.console.write(messageText(ErrorCode::kHitAnyKey));
    // Flushed before the pause, so the prompt does not sit in a buffer while the user is meant to
    // read it.
    context.console.flush();
    context.pause(kPromptPause);
    waitForAnyKey(context.keys);
    context.console.write(kConsoleLineEnd);
  }
  context.console.flush();
}

void closeAllReportingFailures(StopContext& context) {
  context.channels.stopWaiting();
  // The handler reports and returns instead of throwing, so a failing close adds text but leaves
  // the exit status alone.
  context.channels.closeAllChannels([&context](const FatalError& failure) {
    context.console.write(
        fatalReportText(codeValue(failure.code()), failure.location(), context.moduleName));
  });
}

}  // namespace

void sleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

std::string fatalReportText(uint16_t code, CodeLocation location, std::string_view moduleName) {
  std::string text(kConsoleLineEnd);
  text += messageText(code);
  if (code < kFirstCodeWithoutLocation) {
    if (code < kFirstCodeWithoutIn) text += messageText(ErrorCode::kIn);
    text += messageText(ErrorCode::kModule);
    text += moduleName;
    text += messageText(ErrorCode::kAtAddress);
    text += hex4(location.segment) + ":" + hex4(location.offset);
  }
  text += kConsoleLineEnd;
  return text;
}

int fatalStop(const FatalError& error, StopContext& context) {
  const uint16_t code = codeValue(error.code());
  context.console.write(fatalReportText(code, error.location(), context.moduleName));
  closeAllReportingFailures(context);
  shutdown(code, context);
  return kFatalExitStatus;
}

int breakStop(StopContext& context) {
  context.console.write(messageText(ErrorCode::kBreak));
  closeAllReportingFailures(context);
  shutdown(codeValue(ErrorCode::kBreak), context);
  return kBreakExitStatus;
}

int terminationStop(int signal, StopContext& context) {
  context.channels.stopWaiting();
  // A failing close is passed over here, and signal 15 still gives 128 + 15 = 143.
  context.channels.closeAllChannels([](const FatalError&) {});
  context.console.flush();
  return kSignalExitBase + signal;
}

}  // namespace dados
