#include "frame/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

#include "console/line_keyboard.h"
#include "console/line_mode_notice.h"
#include "frame/fatal_stop.h"

namespace dados {
namespace {

void noticeOnStandardError(const std::string& notice) {
  FdOutputStream error(STDERR_FILENO);
  TerminalTextStream text(error);
  text.write(notice);
  text.flush();
}

}  // namespace

StandardStreams::StandardStreams() : sides_(detectTerminalSides()), out_(STDOUT_FILENO) {
  chooseCharacterLocale();
  if (sides_.screen || sides_.keyboard) {
    const char* term = std::getenv("TERM");
    const TerminalType type = classifyTerminalType(term);
    if (type != TerminalType::kScreen) {
      lineMode_ = true;
      noticeOnStandardError(lineModeNotice(type, term ? term : ""));
    }
  }
  if (lineMode_) {
    useLineMode();
  } else {
    takeTerminal();
  }
}

void StandardStreams::takeTerminal() {
  if (sides_.screen || sides_.keyboard) terminal_.emplace(sides_);
  if (sides_.screen) {
    renderer_.emplace(*terminal_);
    screenConsole_.emplace(model_, *renderer_);
    streamConsole_ = std::make_unique<StreamConsole>(terminalText_);
    deferredConsole_.emplace(*streamConsole_, *screenConsole_);
    display_ = std::make_unique<ScreenAnswerDisplay>(*screenConsole_);
  } else {
    // The command interpreter gets the keyboard back along with the terminal.
    streamConsole_ = sides_.keyboard
                         ? std::make_unique<KeyboardTerminalStreamConsole>(out_, *terminal_)
                         : std::make_unique<StreamConsole>(out_);
    display_ = std::make_unique<StreamAnswerDisplay>(*streamConsole_);
  }
  if (sides_.keyboard) {
    // A new window size, or the terminal taken again after a stop, is drawn at once (nothing is
    // drawn before the screen is taken).
    std::function<void()> redraw;
    if (sides_.screen) redraw = [this] { deferredConsole_->flush(); };
    keys_ = std::make_unique<CursesKeySource>(*terminal_, std::move(redraw));
  } else {
    keys_ = std::make_unique<ByteKeySource>(STDIN_FILENO);
  }
}

void StandardStreams::useLineMode() {
  OutputStream& output = sides_.screen ? static_cast<OutputStream&>(terminalText_) : out_;
  streamConsole_ = std::make_unique<StreamConsole>(output);
  // The terminal echoes what is typed there; an answer read from elsewhere is written out.
  if (sides_.screen && sides_.keyboard) {
    display_ = std::make_unique<LineAnswerDisplay>(*streamConsole_);
  } else {
    display_ = std::make_unique<StreamAnswerDisplay>(*streamConsole_);
  }
  if (sides_.keyboard) {
    lineBytes_.emplace(STDIN_FILENO);
    keys_ = std::make_unique<LineKeyboard>(*lineBytes_, STDIN_FILENO);
  } else {
    keys_ = std::make_unique<ByteKeySource>(STDIN_FILENO);
  }
}

StandardStreams::~StandardStreams() {
  if (deferredConsole_) {
    deferredConsole_->finish();
  } else {
    // A terminal in line mode is left on a line of its own, as the screen leaves its cursor on the
    // row below the last text: the shell's prompt never follows "*Break*" on its row.
    if (lineMode_ && sides_.screen && streamConsole_->column() != 0)
      streamConsole_->write(kConsoleLineEnd);
    console().flush();
  }
  if (terminal_) terminal_->restore();
}

Console& StandardStreams::console() {
  if (deferredConsole_) return *deferredConsole_;
  return *streamConsole_;
}

int reportOnStandardOutput(const FatalError& error, std::string_view moduleName) {
  FdOutputStream out(STDOUT_FILENO);
  StreamConsole console(out);
  console.write(fatalReportText(codeValue(error.code()), error.location(), moduleName));
  console.flush();
  return kFatalExitStatus;
}

void openMissingStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened < 0 || opened == fd) continue;
    ::dup2(opened, fd);
    ::close(opened);
  }
}

}  // namespace dados
