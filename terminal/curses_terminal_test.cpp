#include "terminal/curses_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace dados {
namespace {

constexpr std::string_view kHandOverMark = "<handed over>";

// Runs `session` in a child process whose standard input and output are a fresh 80x25
// pseudo-terminal of type xterm, and returns every byte the child sent to it.
std::string terminalOutputOf(const std::function<void()>& session) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return {};
  }
  const std::string slaveName = ::ptsname(master);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ::ioctl(master, TIOCSWINSZ, &size);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(master);
    const int slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0 || ::dup2(slave, STDIN_FILENO) < 0 || ::dup2(slave, STDOUT_FILENO) < 0) _exit(3);
    ::close(slave);
    ::setenv("TERM", "xterm", 1);
    session();
    std::fflush(stdout);
    _exit(0);
  }
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) {
      output.append(buffer, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO: the child has closed the terminal
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  ::close(master);
  return output;
}

// The argument of the last cursor-style sequence (ESC [ n SP q) in the text; -1 when none.
int lastCursorStyle(std::string_view text) {
  const size_t at = text.rfind(" q");
  if (at == std::string_view::npos || at < 3 || text.substr(at - 3, 2) != "\033[") return -1;
  return text[at - 1] - '0';
}

void draw(CursesRenderer& renderer, ScreenModel& model, CursorShape shape) {
  model.setCursorShape(shape);
  renderer.draw(model);
}

// The cursor shapes of the answers are terminal settings of their own: whoever gets the terminal
// next (the command interpreter, the shell after the run) gets its default cursor back, even when
// the program's cursor was hidden when it handed the terminal over, as it is outside answers.
TEST(CursesTerminalTest, HandsTheTerminalBackWithItsDefaultCursorShape) {
  const std::string output = terminalOutputOf([] {
    CursesTerminal terminal(TerminalSides{true, true});
    CursesRenderer renderer(terminal);
    ScreenModel model;
    draw(renderer, model, CursorShape::kUnderline);
    draw(renderer, model, CursorShape::kHidden);
    terminal.release();
    std::fputs(std::string(kHandOverMark).c_str(), stdout);
    std::fflush(stdout);
    terminal.reclaim();
    draw(renderer, model, CursorShape::kHalfBlock);
    draw(renderer, model, CursorShape::kHidden);
    terminal.restore();
  });
  const size_t mark = output.find(kHandOverMark);
  ASSERT_NE(mark, std::string::npos);
  const std::string_view beforeHandOver = std::string_view(output).substr(0, mark);
  ASSERT_NE(lastCursorStyle(beforeHandOver), -1) << "the underline was never set";
  EXPECT_EQ(lastCursorStyle(beforeHandOver), 0);
  EXPECT_EQ(lastCursorStyle(output), 0);
}

void writeRow(ScreenModel& model, int row, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    model.putAt(row, static_cast<int>(i) + 1, static_cast<uint8_t>(text[i]));
  }
}

// After the editor, the screen the program draws next is all the terminal shows: the frame drawn
// before the hand-over is not painted again on the way.
TEST(CursesTerminalTest, TakingTheTerminalBackPaintsNothingOfTheOldFrame) {
  const std::string output = terminalOutputOf([] {
    CursesTerminal terminal(TerminalSides{true, true});
    CursesRenderer renderer(terminal);
    ScreenModel model;
    writeRow(model, 3, "OLD FRAME");
    renderer.draw(model);
    terminal.release();
    std::fputs(std::string(kHandOverMark).c_str(), stdout);
    std::fflush(stdout);
    terminal.reclaim();
    model.clearScrollArea();
    writeRow(model, 1, "NEW QUESTION");
    renderer.draw(model);
    terminal.restore();
  });
  const size_t mark = output.find(kHandOverMark);
  ASSERT_NE(mark, std::string::npos);
  const std::string_view afterHandOver = std::string_view(output).substr(mark);
  EXPECT_EQ(afterHandOver.find("OLD FRAME"), std::string_view::npos);
  EXPECT_NE(afterHandOver.find("NEW QUESTION"), std::string_view::npos);
}

TEST(ClassifyTerminalType, OnlyATypeThatPlacesTheCursorIsDrawnAsAScreen) {
  const struct {
    const char* term;
    TerminalType type;
  } cases[] = {
      {nullptr, TerminalType::kUnset},          {"", TerminalType::kEmpty},
      {"no-such-term", TerminalType::kUnknown}, {"dumb", TerminalType::kNoCursorAddressing},
      {"xterm", TerminalType::kScreen},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(classifyTerminalType(c.term), c.type) << (c.term ? c.term : "(unset)");
  }
}

}  // namespace
}  // namespace dados
