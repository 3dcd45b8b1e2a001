// The real implementations of a run on this process's own standard streams.
//
// Standard output decides the console (the screen model on the terminal, or a byte stream);
// standard input decides the keys (raw terminal keys, or redirected bytes); each is decided once,
// when StandardStreams is made. A terminal whose type cannot place the cursor runs in line mode
// instead: one notice on standard error, the stream console in the terminal's character set, and
// the terminal's own line editing (LineKeyboard, LineAnswerDisplay). The screen is drawn only from
// the first clearing of the screen on (DeferredScreenConsole). The file system and the process
// launcher are this process's own. The terminal is restored when StandardStreams is destroyed,
// whatever ended the run, with the function-key line blanked.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "console/answer_display.h"
#include "console/byte_key_source.h"
#include "console/console.h"
#include "console/deferred_screen_console.h"
#include "console/key_source.h"
#include "console/output_stream.h"
#include "console/screen_console.h"
#include "console/screen_model.h"
#include "console/stream_console.h"
#include "console/terminal_text.h"
#include "editor/process_launcher.h"
#include "results_file/file_system.h"
#include "stops/fatal_error.h"
#include "terminal/curses_terminal.h"

namespace dados {

class StandardStreams {
 public:
  // Takes the terminal for the standard streams that are terminals. Throws FatalError when a
  // terminal cannot be taken. REQUIRES: the termination signal handlers are installed.
  StandardStreams();
  ~StandardStreams();
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

  Console& console();
  AnswerDisplay& display() { return *display_; }
  KeySource& keys() { return *keys_; }
  FileSystem& fileSystem() { return fileSystem_; }
  ProcessLauncher& launcher() { return launcher_; }
  // Both streams are the terminal, drawn as a screen (the stops' key prompt is shown then).
  bool bothAreTerminals() const { return sides_.screen && sides_.keyboard && !lineMode_; }

 private:
  void takeTerminal();
  void useLineMode();

  TerminalSides sides_;
  bool lineMode_ = false;
  FdOutputStream out_;
  TerminalTextStream terminalText_{out_};  // standard output as text for a terminal
  std::optional<CursesTerminal> terminal_;
  ScreenModel model_;
  std::optional<CursesRenderer> renderer_;
  std::optional<ScreenConsole> screenConsole_;
  std::unique_ptr<StreamConsole> streamConsole_;
  std::optional<DeferredScreenConsole> deferredConsole_;
  std::unique_ptr<AnswerDisplay> display_;
  std::optional<ByteKeySource> lineBytes_;
  std::unique_ptr<KeySource> keys_;
  PosixFileSystem fileSystem_;
  PosixProcessLauncher launcher_;
};

// Writes a fatal report to standard output as bytes, for a stop before any console exists, and
// returns the fatal exit status.
int reportOnStandardOutput(const FatalError& error, std::string_view moduleName);

// Opens /dev/null on each of standard input, output and error that is closed, so that no file the
// run opens later (the results file) takes one of their descriptors and receives console bytes.
void openMissingStandardStreams();

}  // namespace dados
