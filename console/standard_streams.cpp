/*
 * Picks the console, answer display and key source according to which side, screen or keyboard, is
 * a terminal. The constructor works in order of dependence: terminal, then console, then display
 * and keys. Two free functions stand apart: one reports a fatal error, the other fills closed
 * standard descriptors.
 */
#include "console/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/byte_key_source.h"
#include "console/fatal_stop.h"

namespace dados {

StandardStreams::StandardStreams() : sides_(detectTerminalSides()), out_(STDOUT_FILENO) {
  if (sides_.screen || sides_.keyboard) terminal_.emplace(sides_);
  if (sides_.screen) {
    renderer_.emplace(*terminal_);
    screenConsole_.emplace(model_, *renderer_);
    display_ = std::make_unique<ScreenAnswerDisplay>(*screenConsole_);
  } else {
    // The command interpreter gets the keyboard back along with the terminal.
    streamConsole_ = sides_.keyboard
                         ? std::make_unique<KeyboardTerminalStreamConsole>(out_, *terminal_)
                         : std::make_unique<StreamConsole>(out_);
    display_ = std::make_unique<StreamAnswerDisplay>(*streamConsole_);
  }
  if (sides_.keyboard) {
    keys_ = std::make_unique<CursesKeySource>(*terminal_);
  } else {
    keys_ = std::make_unique<ByteKeySource>(STDIN_FILENO);
  }
}

StandardStreams::~StandardStreams() {
  // Buffered text has to go out before the terminal is restored.
  console().flush();
  if (terminal_) terminal_->restore();
}

Console& StandardStreams::console() {
  if (screenConsole_) return *screenConsole_;
  return *streamConsole_;
}

// Builds its own stream and console, so it needs no StandardStreams object.
int reportOnStandardOutput(const FatalError& error, std::string_view moduleName) {
  FdOutputStream out(STDOUT_FILENO);
  StreamConsole console(out);
  console.write(fatalReportText(codeValue(error.code()), error.location(), moduleName));
  console.flush();
  return kFatalExitStatus;
}

void openMissingStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // Only EBADF means that the descriptor is closed.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDWR);
    // open takes the lowest free number: with only 2 closed it returns 2, which must stay open.
    if (opened < 0 || opened == fd) continue;
    ::dup2(opened, fd);
    ::close(opened);
  }
}

}  // namespace dados
