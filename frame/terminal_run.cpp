#include "frame/terminal_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "console/answer_display.h"
#include "console/byte_key_source.h"
#include "console/curses_terminal.h"
#include "console/fatal_stop.h"
#include "console/file_system.h"
#include "console/output_stream.h"
#include "console/stream_console.h"
#include "console/termination_signal.h"
#include "frame/program_run.h"

namespace dados {
namespace {

// The console, its answer display and the keys, for the sides that are terminals.
class StandardStreams {
 public:
  explicit StandardStreams(TerminalSides sides) : sides_(sides) {
    if (sides.screen || sides.keyboard) terminal_.emplace(sides);
    if (sides.screen) {
      renderer_.emplace(*terminal_);
      screenConsole_.emplace(model_, *renderer_);
      display_ = std::make_unique<ScreenAnswerDisplay>(*screenConsole_);
    } else {
      // The command interpreter gets the keyboard back along with the terminal.
      streamConsole_ = sides.keyboard
                           ? std::make_unique<KeyboardTerminalStreamConsole>(out_, *terminal_)
                           : std::make_unique<StreamConsole>(out_);
      display_ = std::make_unique<StreamAnswerDisplay>(*streamConsole_);
    }
    if (sides.keyboard) {
      keys_ = std::make_unique<CursesKeySource>(*terminal_);
    } else {
      keys_ = std::make_unique<ByteKeySource>(STDIN_FILENO);
    }
  }

  ~StandardStreams() {
    console().flush();
    if (terminal_) terminal_->restore();
  }

  Console& console() {
    if (screenConsole_) return *screenConsole_;
    return *streamConsole_;
  }
  AnswerDisplay& display() { return *display_; }
  KeySource& keys() { return *keys_; }
  bool bothAreTerminals() const { return sides_.screen && sides_.keyboard; }

 private:
  TerminalSides sides_;
  FdOutputStream out_{STDOUT_FILENO};
  std::optional<CursesTerminal> terminal_;
  ScreenModel model_;
  std::optional<CursesRenderer> renderer_;
  std::optional<ScreenConsole> screenConsole_;
  std::unique_ptr<StreamConsole> streamConsole_;
  std::unique_ptr<AnswerDisplay> display_;
  std::unique_ptr<KeySource> keys_;
};

// A terminal that cannot be taken: the report goes to standard output as bytes.
int reportWithoutTerminal(const FatalError& error, DiceProgram& program) {
  FdOutputStream out(STDOUT_FILENO);
  StreamConsole console(out);
  const std::string report =
      fatalReportText(codeValue(error.code()), error.location(), program.texts().moduleName);
  console.write(report);
  console.flush();
  return kFatalExitStatus;
}

}  // namespace

void openMissingStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened < 0 || opened == fd) continue;
    ::dup2(opened, fd);
    ::close(opened);
  }
}

int runOnStandardStreams(DiceProgram& program) {
  openMissingStandardStreams();
  installTerminationHandlers();
  std::optional<StandardStreams> streams;
  try {
    streams.emplace(detectTerminalSides());
  } catch (const FatalError& error) {
    return reportWithoutTerminal(error, program);
  }
  PosixFileSystem fileSystem;
  ChannelTable channels(fileSystem);
  PosixProcessLauncher launcher;
  Questions questions(streams->console(), streams->display(), streams->keys());
  RunEnvironment environment{streams->console(), streams->keys(), questions,
                             channels,           launcher,        streams->bothAreTerminals()};
  const int status = runProgram(program, environment);
  streams.reset();
  return status;
}

}  // namespace dados
