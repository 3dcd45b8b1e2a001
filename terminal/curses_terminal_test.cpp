#include "terminal/curses_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "stops/fatal_error.h"
#include "stops/signal_after_look.h"
#include "stops/termination_signal.h"

namespace dados {
namespace {

constexpr std::string_view kHandOverMark = "<handed over>";

// The parent's side of a session while it runs: the pseudo-terminal's master, the child, and the
// output read so far, which it may add to.
using TerminalDriver = std::function<void(int master, pid_t child, std::string& output)>;

// Runs `session` in a child process whose standard input and output are a fresh 80x25
// pseudo-terminal of type xterm, with `driver` acting on it meanwhile, and returns every byte the
// child sent to it.
std::string terminalOutputOf(const std::function<void()>& session,
                             const TerminalDriver& driver = {}) {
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
  if (driver) driver(master, child, output);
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

// Reads the master into `output` until it holds `text` at `from` or later; false when the child
// closed the terminal first.
bool readUntil(int master, std::string& output, std::string_view text, size_t from = 0) {
  char buffer[4096];
  while (output.find(text, from) == std::string::npos) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    output.append(buffer, static_cast<size_t>(n));
  }
  return true;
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

constexpr std::string_view kWaitingMark = "<waiting>";
// Exit statuses of the sessions below, for what went wrong.
constexpr int kRawModeLost = 4;
constexpr int kWaitEnded = 5;
constexpr int kOtherKey = 6;

// Whether the terminal on standard input reads raw: no line editing, no echo.
bool keyboardIsRaw() {
  termios modes{};
  return ::tcgetattr(STDIN_FILENO, &modes) == 0 && (modes.c_lflag & (ICANON | ECHO)) == 0;
}

// Whether the process is asleep in a wait (the third field of its /proc stat line).
bool isWaiting(pid_t process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t nameEnd = line.rfind(')');
  return nameEnd != std::string::npos && line.size() > nameEnd + 2 && line[nameEnd + 2] == 'S';
}

// What the shell that reported a stop does meanwhile: it sets the terminal to its own modes (line
// editing, echo).
void setTheShellsModes(int master) {
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  termios modes{};
  ::tcgetattr(slave, &modes);
  modes.c_lflag |= ICANON | ECHO | ISIG;
  modes.c_iflag |= ICRNL;
  ::tcsetattr(slave, TCSANOW, &modes);
  ::close(slave);
}

void waitUntilStopped(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, WUNTRACED);
  ASSERT_TRUE(WIFSTOPPED(status));
}

// A stop by SIGSTOP (which cannot be caught) while a key is awaited: on SIGCONT the terminal reads
// raw again and the window is painted whole, and the wait goes on to the key typed next.
TEST(CursesTerminalTest, AfterAStopTheWaitForAKeyGoesOnRawAndTheScreenIsRepainted) {
  size_t continuedAt = 0;
  const std::string output = terminalOutputOf(
      [] {
        CursesTerminal terminal(TerminalSides{true, true});
        CursesRenderer renderer(terminal);
        ScreenModel model;
        writeRow(model, 3, "QUESTION");
        CursesKeySource keys(terminal, [&] { renderer.draw(model); });
        renderer.draw(model);
        std::fputs(std::string(kWaitingMark).c_str(), stdout);
        std::fflush(stdout);
        std::optional<Key> key;
        try {
          key = keys.nextAnswerKey();
        } catch (const FatalError&) {
          // the wait ended as if the input had ended
        }
        const bool raw = keyboardIsRaw();
        terminal.restore();
        std::fflush(stdout);
        if (!key) _exit(kWaitEnded);
        if (!raw) _exit(kRawModeLost);
        _exit(*key == typedKey('x') ? 0 : kOtherKey);
      },
      [&](int master, pid_t child, std::string& seen) {
        ASSERT_TRUE(readUntil(master, seen, kWaitingMark));
        for (int poll = 0; poll < 200 && !isWaiting(child); ++poll) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        continuedAt = seen.size();
        ::kill(child, SIGSTOP);
        waitUntilStopped(child);
        setTheShellsModes(master);
        ::kill(child, SIGCONT);
        ASSERT_EQ(::write(master, "x\r", 2), 2);
      });
  EXPECT_NE(output.find("QUESTION", continuedAt), std::string::npos)
      << "the screen was not repainted";
}

// A signal that comes after the key source last looked and before its wait began (its
// termination check sends it): a termination ends the wait at once; a continue repaints the
// screen before the key typed next is taken. The alarm ends a wait that missed the signal.
TEST(CursesTerminalTest, ASignalJustBeforeTheWaitForAKeyIsNotMissed) {
  const struct {
    const char* name;
    int signal;
  } cases[] = {{"termination", SIGTERM}, {"continue", SIGCONT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    terminalOutputOf(
        [&] {
          installTerminationHandlers();
          ::alarm(5);
          CursesTerminal terminal(TerminalSides{true, true});
          CursesRenderer renderer(terminal);
          ScreenModel model;
          writeRow(model, 3, "QUESTION");
          renderer.draw(model);
          std::fputs(std::string(kWaitingMark).c_str(), stdout);
          std::fflush(stdout);
          CursesKeySource keys(
              terminal, [&] { renderer.draw(model); }, signalAfterTheFirstLook(c.signal));
          int status = kWaitEnded;
          try {
            const Key key = keys.nextAnswerKey();
            status = c.signal == SIGCONT && key == typedKey('x') ? 0 : kOtherKey;
          } catch (const TerminationRequest& request) {
            status = request.signal() == c.signal ? 0 : request.signal();
          } catch (const FatalError&) {
          }
          terminal.restore();
          std::fflush(stdout);
          _exit(status);
        },
        [&](int master, pid_t, std::string& seen) {
          ASSERT_TRUE(readUntil(master, seen, kWaitingMark));
          if (c.signal != SIGCONT) return;
          // The repaint may have come with the mark, in the same read.
          const size_t waitingAt = seen.find(kWaitingMark) + kWaitingMark.size();
          ASSERT_TRUE(readUntil(master, seen, "QUESTION", waitingAt))
              << "the screen was not repainted";
          ASSERT_EQ(::write(master, "x", 1), 1);
        });
  }
}

// The screen alone (the keys redirected): the next drawing after a stop sets the modes again and
// paints the whole window, the rows that did not change too.
TEST(CursesTerminalTest, AfterAStopTheNextDrawingRepaintsTheWholeScreen) {
  size_t continuedAt = 0;
  const std::string output = terminalOutputOf(
      [] {
        CursesTerminal terminal(TerminalSides{true, false});
        CursesRenderer renderer(terminal);
        ScreenModel model;
        writeRow(model, 3, "UNCHANGED");
        renderer.draw(model);
        std::fputs(std::string(kWaitingMark).c_str(), stdout);
        std::fflush(stdout);
        ::raise(SIGSTOP);
        writeRow(model, 5, "NEW");
        renderer.draw(model);
        termios modes{};
        const bool echo = ::tcgetattr(STDIN_FILENO, &modes) != 0 || (modes.c_lflag & ECHO) != 0;
        terminal.restore();
        std::fflush(stdout);
        _exit(echo ? kRawModeLost : 0);
      },
      [&](int master, pid_t child, std::string& seen) {
        ASSERT_TRUE(readUntil(master, seen, kWaitingMark));
        waitUntilStopped(child);  // it stopped itself
        continuedAt = seen.size();
        setTheShellsModes(master);
        ::kill(child, SIGCONT);
      });
  EXPECT_NE(output.find("UNCHANGED", continuedAt), std::string::npos)
      << "the rows that did not change were not repainted";
  EXPECT_NE(output.find("NEW", continuedAt), std::string::npos);
}

// The modes that decide how keys are read and echoed.
bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] &&
         a.c_cc[VTIME] == b.c_cc[VTIME];
}

// A continue that comes while the program is busy, after its last check and before its next wait
// for a key, interrupts no wait: the modes are set again as the process goes on, before it runs
// any further, whichever sides the session holds. Handed over to another program, the terminal
// keeps the modes its new owner set.
TEST(CursesTerminalTest, AContinueSetsTheSessionsModesAgainAtOnceUnlessHandedOver) {
  constexpr int kEchoingSession = 7;  // the session's own modes echo: the case shows nothing
  const struct {
    const char* name;
    TerminalSides sides;
    bool handedOver;
  } cases[] = {
      {"screen and keyboard", {true, true}, false},
      {"screen alone", {true, false}, false},
      {"keyboard alone", {false, true}, false},
      {"screen and keyboard handed over", {true, true}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    terminalOutputOf(
        [&] {
          CursesTerminal terminal(c.sides);
          termios session{};
          ::tcgetattr(STDIN_FILENO, &session);
          if ((session.c_lflag & ECHO) != 0) _exit(kEchoingSession);
          if (c.handedOver) terminal.release();
          std::fputs(std::string(kWaitingMark).c_str(), stdout);
          std::fflush(stdout);
          ::raise(SIGSTOP);
          termios after{};
          ::tcgetattr(STDIN_FILENO, &after);
          const bool kept = c.handedOver ? (after.c_lflag & ECHO) != 0 : sameModes(after, session);
          terminal.restore();
          std::fflush(stdout);
          _exit(kept ? 0 : kRawModeLost);
        },
        [&](int master, pid_t child, std::string& seen) {
          ASSERT_TRUE(readUntil(master, seen, kWaitingMark));
          waitUntilStopped(child);  // it stopped itself
          setTheShellsModes(master);
          ::kill(child, SIGCONT);
        });
  }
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
