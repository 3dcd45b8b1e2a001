// The edit launcher script, as built into the build tree, run in a session of its own: with a
// fresh pseudo-terminal as its controlling terminal, or with no terminal at all. Either way its
// standard input is /dev/null and its standard output a pipe, as when the program's own streams
// are redirected.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "results_file/scratch_directory.h"

namespace dados {
namespace {

namespace stdfs = std::filesystem;

enum class Session { kTerminal, kNoTerminal };

// Called while the launcher runs with what the terminal showed so far, the terminal's far side (to
// type on it) and the launcher's process.
using WhileRunning = std::function<void(const std::string&, int, pid_t)>;

// Whether the process has ended, leaving it to be waited for.
bool hasEnded(pid_t process) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == process;
}

struct LauncherRun {
  std::string terminal;  // what reached the terminal
  std::string out;       // what reached the launcher's own standard output
  int status = -1;
};

// Bytes an editor writes to its screen, so that a test sees where its output went.
constexpr std::string_view kEditorScreenBytes = "\033[?1049h";
constexpr auto kRunLimit = std::chrono::seconds(10);

class EditLauncherTest : public testing::Test {
 protected:
  EditLauncherTest() {
    stdfs::create_directory(dir_ + "/bin");
    std::ofstream(dir_ + "/dados.txt") << "informe\n";
  }

  // A program in the test's own bin directory that notes its name, its arguments and which of its
  // standard input and output are terminals, and writes screen bytes.
  void addProgram(const std::string& name) {
    const std::string path = dir_ + "/bin/" + name;
    std::ofstream(path) << "#!/bin/sh\nin=; out=; [ -t 0 ] && in=' in=tty'; [ -t 1 ] && "
                        << "out=' out=tty'\nprintf '" << name << ":%s%s%s\\n' \"$*\" \"$in\" "
                        << "\"$out\" >>" << dir_ << "/ran\nprintf '\\033[?1049h'\n";
    ::chmod(path.c_str(), 0755);
  }

  void linkProgram(const std::string& name, const std::string& target) {
    stdfs::create_symlink(target, dir_ + "/bin/" + name);
  }

  // Runs the launcher on dados.txt with only the test's bin directory on PATH.
  LauncherRun runLauncher(const std::string& settings, Session session,
                          const WhileRunning& whileRunning = {}) {
    const std::string command = "cd " + dir_ + " && exec env -i PATH=" + dir_ + "/bin " + settings +
                                " /bin/sh " DADOS_EDIT_LAUNCHER " dados.txt";
    int master = -1;
    std::string slaveName;
    if (session == Session::kTerminal) {
      master = ::posix_openpt(O_RDWR | O_NOCTTY);
      if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return {};
      }
      slaveName = ::ptsname(master);
    }
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::setsid();
      if (master >= 0) {
        ::close(master);
        const int slave = ::open(slaveName.c_str(), O_RDWR | O_CLOEXEC);
        if (slave < 0) _exit(120);  // the controlling terminal
      }
      const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
      const int err =
          ::open((dir_ + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (null < 0 || err < 0 || ::dup2(null, STDIN_FILENO) < 0 ||
          ::dup2(out[1], STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) {
        _exit(121);
      }
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(122);
    }
    ::close(out[1]);
    const int nearSide = master >= 0 ? ::open(slaveName.c_str(), O_RDWR | O_NOCTTY) : -1;
    LauncherRun run;
    collect(run, master, out[0], child, whileRunning);
    ::close(out[0]);
    if (nearSide >= 0) ::close(nearSide);
    if (master >= 0) ::close(master);
    return run;
  }

  std::string ran() {
    std::ifstream in(dir_ + "/ran");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void forget() { stdfs::remove(dir_ + "/ran"); }

  ScratchDirectory scratch_{"dados-edit"};
  std::string dir_ = scratch_.path();

 private:
  // Reads the terminal and the pipe until the launcher has ended and both are drained. The test
  // holds the terminal's near side open meanwhile, so that the far side never reads as hung up.
  static void collect(LauncherRun& run, int master, int out, pid_t child,
                      const WhileRunning& whileRunning) {
    const auto limit = std::chrono::steady_clock::now() + kRunLimit;
    bool outOpen = true;
    for (;;) {
      pollfd fds[2] = {{out, POLLIN, 0}, {master, POLLIN, 0}};
      const bool ended = !outOpen && hasEnded(child);
      ::poll(fds, master >= 0 ? 2 : 1, ended ? 0 : 100);
      char buffer[512];
      if (outOpen && fds[0].revents != 0) {
        const ssize_t n = ::read(out, buffer, sizeof buffer);
        if (n > 0) run.out.append(buffer, static_cast<size_t>(n));
        if (n <= 0) outOpen = false;
      }
      bool drained = true;
      if (master >= 0 && (fds[1].revents & POLLIN) != 0) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) run.terminal.append(buffer, static_cast<size_t>(n));
        drained = n <= 0;
      }
      if (ended && drained) break;
      if (std::chrono::steady_clock::now() > limit) {
        ADD_FAILURE() << "the launcher did not end";
        ::kill(child, SIGKILL);
        break;
      }
      if (whileRunning && !ended) whileRunning(run.terminal, master, child);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
      run.status = WEXITSTATUS(status);
  }
};

TEST_F(EditLauncherTest, IsBuiltExecutableBesideThePrograms) {
  EXPECT_EQ(::access(DADOS_EDIT_LAUNCHER, X_OK), 0);
  EXPECT_EQ(stdfs::path(DADOS_EDIT_LAUNCHER).parent_path().filename(), "dados");
}

// The program's streams are redirected, yet the editor gets the terminal for both.
TEST_F(EditLauncherTest, PrefersVisualThenEditorOnTheTerminal) {
  addProgram("visual-ed");
  addProgram("editor-ed");
  addProgram("nano");
  LauncherRun run = runLauncher("VISUAL=visual-ed EDITOR=editor-ed", Session::kTerminal);
  EXPECT_EQ(ran(), "visual-ed:dados.txt in=tty out=tty\n");
  EXPECT_NE(run.terminal.find(kEditorScreenBytes), std::string::npos);
  EXPECT_EQ(run.out, "");
  forget();
  runLauncher("EDITOR='editor-ed --wait'", Session::kTerminal);
  EXPECT_EQ(ran(), "editor-ed:--wait dados.txt in=tty out=tty\n");
}

TEST_F(EditLauncherTest, FallsBackToTheFirstInstalledEditor) {
  addProgram("vi");
  addProgram("nano");
  runLauncher("VISUAL= EDITOR=", Session::kTerminal);
  EXPECT_EQ(ran(), "nano:dados.txt in=tty out=tty\n");
  addProgram("sensible-editor");
  forget();
  runLauncher("", Session::kTerminal);
  EXPECT_EQ(ran(), "sensible-editor:dados.txt in=tty out=tty\n");
}

TEST_F(EditLauncherTest, WithoutAnyEditorShowsTheFileOnTheTerminal) {
  addProgram("more");
  runLauncher("", Session::kTerminal);
  EXPECT_EQ(ran(), "more:dados.txt in=tty out=tty\n");
  stdfs::remove(dir_ + "/bin/more");
  linkProgram("cat", "/bin/cat");
  const LauncherRun run = runLauncher("", Session::kTerminal);
  EXPECT_NE(run.terminal.find("informe"), std::string::npos);
  EXPECT_EQ(run.out, "");
}

// A scripted run (`printf ... | volmera > out.txt`) with no terminal at all.
TEST_F(EditLauncherTest, WithoutATerminalOnlyANamedEditorRunsAndNeverOnTheStreams) {
  for (const char* program : {"sensible-editor", "nano", "vi", "less", "more"}) {
    addProgram(program);
  }
  linkProgram("cat", "/bin/cat");
  LauncherRun run = runLauncher("", Session::kNoTerminal);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ran(), "");
  EXPECT_EQ(run.out, "");
  addProgram("visual-ed");
  run = runLauncher("VISUAL=visual-ed", Session::kNoTerminal);
  EXPECT_EQ(ran(), "visual-ed:dados.txt\n") << "input from /dev/null, output on standard error";
  EXPECT_EQ(run.out, "");
  std::ifstream err(dir_ + "/err");
  std::ostringstream errText;
  errText << err.rdbuf();
  EXPECT_EQ(errText.str(), kEditorScreenBytes);
}

TEST_F(EditLauncherTest, AnEditorThatCannotStartIsReportedUntilEnter) {
  const std::string report =
      "No se puede iniciar el editor \"no-such-editor\". Pulsar INTRO para seguir.";
  bool typed = false;
  bool endedBeforeEnter = false;
  const LauncherRun run = runLauncher("VISUAL=no-such-editor", Session::kTerminal,
                                      [&](const std::string& shown, int master, pid_t launcher) {
                                        if (typed || shown.find(report) == std::string::npos)
                                          return;
                                        // Shown, and still waiting a moment later.
                                        ::usleep(200 * 1000);
                                        endedBeforeEnter = hasEnded(launcher);
                                        ASSERT_EQ(::write(master, "\n", 1), 1);
                                        typed = true;
                                      });
  EXPECT_TRUE(typed) << run.terminal;
  EXPECT_FALSE(endedBeforeEnter);
  EXPECT_EQ(run.status, 127);
  const LauncherRun unattended = runLauncher("VISUAL=no-such-editor", Session::kNoTerminal);
  EXPECT_EQ(unattended.status, 127) << "no terminal: nothing to wait for";
}

}  // namespace
}  // namespace dados
