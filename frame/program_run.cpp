/*
 * Carries a dice program from opening its results channel to an exit status, and maps the
 * exceptions that cut it short to the matching stop. Opening, dialogue, closing sequence and final
 * close share one try block, so a failure in the last step is handled like one in the first. One
 * StopContext, built beforehand, serves both the handlers and the arithmetic-fault callback around
 * them.
 */
#include "frame/program_run.h"

#include <exception>
#include <new>

#include "console/text_fold.h"
#include "console/text_join.h"
#include "editor/command_runner.h"
#include "frame/dialogue.h"
#include "frame/fatal_stop.h"
#include "frame/texts.h"
#include "stops/arithmetic_fault.h"

namespace dados {
namespace {

void closingSequence(Printer& printer, RunEnvironment& environment) {
  // Closed before the editor starts, so that the file it opens already holds the appended blocks.
  environment.channels.closeChannel(texts::kResultsChannel);
  // The command interpreter may read the same input: it finds what the answers left of it.
  environment.keys.handOver();
  runCommand(joinText(texts::kEditorCommand, texts::kResultsFileName), environment.launcher,
             environment.console);
  printer.clearScreen();
  printer.printText(texts::kDeleteQuestion, Separator::kEnd);
  const std::string key = environment.questions.readKey();
  // Another key than the delete answer, in either case, keeps the file.
  if (toLowerAscii(key) == texts::kDeleteAnswer) {
    environment.channels.deleteFiles(texts::kResultsFileName);
  }
}

// A normal end: every channel closed, the first failure stops the program.
void endProgram(RunEnvironment& environment) {
  // Throwing from the handler reaches the catch blocks of runUntilStopped, so a failed last close
  // ends with 255 instead of 0.
  environment.channels.closeAllChannels([](const FatalError& failure) { throw failure; });
  environment.console.flush();
}

int runUntilStopped(DiceProgram& program, RunEnvironment& environment, StopContext& stop) {
  try {
    environment.channels.openForAppend(texts::kResultsFileName, texts::kResultsChannel);
    Printer printer(environment.console, environment.channels);
    DialogueIo io{printer, environment.questions};
    showOpeningScreen(program.texts(), printer);
    runDialogueLoop(program, io);
    closingSequence(printer, environment);
    endProgram(environment);
    return 0;
  } catch (const FatalError& error) {
    return fatalStop(error, stop);
  } catch (const BreakRequest&) {
    return breakStop(stop);
  } catch (const TerminationRequest& request) {
    return terminationStop(request.signal(), stop);
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler must stand before the general one, or
    // lack of memory would be reported as an unprintable error.
    return fatalStop(FatalError(ErrorCode::kOutOfMemory), stop);
  } catch (const std::exception&) {
    // No step throws anything else; should one, the run still ends with its file and terminal.
    return fatalStop(FatalError(ErrorCode::kUnprintableError), stop);
  }
}

}  // namespace

int runProgram(DiceProgram& program, RunEnvironment& environment) {
  // The module name is held as a view, so the program's texts must stay valid until the run ends.
  StopContext stop{environment.console, environment.keys, environment.channels,
                   program.texts().moduleName, environment.bothStreamsAreTerminals};
  return runCatchingArithmeticFaults(
      [&] { return runUntilStopped(program, environment, stop); },
      [&](const FatalError& error) { return fatalStop(error, stop); });
}

}  // namespace dados
