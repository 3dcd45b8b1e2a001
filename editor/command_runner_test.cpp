/*
 * Checks runCommand against a fake launcher that records its runs, and against the real
 * PosixProcessLauncher with small shell scripts as interpreters. HandOffConsole and the fake's
 * hook write to one shared log, so the order of flush, suspend, run and resume can be compared as
 * a list. Tests that raise a termination signal do so in a child process, which reports success as
 * exit status 42. The last tests cover how the helper directory follows from the path of the
 * executable.
 */
#include "editor/command_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/fake_process_launcher.h"
#include "results_file/scratch_directory.h"
#include "stops/fatal_error.h"
#include "stops/signal_after_look.h"
#include "stops/termination_signal.h"

namespace dados {
namespace {

namespace stdfs = std::filesystem;

// A console that only notes when it is flushed, handed over and taken back.
class HandOffConsole : public Console {
 public:
  // Keeps a reference, not a copy, so that the console's entries and the launcher's "run" end up
  // in one list in the order they happen. The log has to outlive the console.
  explicit HandOffConsole(std::vector<std::string>& log) : log_(log) {}
  int column() const override { return 0; }
  void write(std::string_view) override {}
  void clearScreen() override {}
  void beep() override {}
  void flush() override { log_.push_back("flush"); }
  void suspend() override { log_.push_back("suspend"); }
  void resume() override { log_.push_back("resume"); }

 private:
  std::vector<std::string>& log_;
};

// Turns the outcome of a step into a value to compare: the code of the FatalError it threw, or
// kNone when it returned normally.
ErrorCode failureOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const FatalError& e) {
    return e.code();
  }
  return ErrorCode::kNone;
}

class RunCommandTest : public testing::Test {
 protected:
  FakeProcessLauncher launcherWith(std::vector<std::string> environment) {
    FakeProcessLauncher launcher(std::move(environment), "/opt/dados/libexec/dados");
    // The hook captures the fixture and not the local launcher, so it stays valid after the
    // launcher has been returned.
    launcher.setDuringRun([this] { log_.push_back("run"); });
    return launcher;
  }

  // Declared before console_, which refers to it, so it is built first and destroyed last.
  std::vector<std::string> log_;
  HandOffConsole console_{log_};
};

TEST_F(RunCommandTest, RunsTheCommandThroughTheInterpreterNamedByComspec) {
  FakeProcessLauncher launcher =
      launcherWith({"HOME=/home/ana", "COMSPEC=/usr/bin/mi-shell", "PATH=/usr/bin:/bin"});
  runCommand("edit dados.txt", launcher, console_);
  ASSERT_EQ(launcher.runs().size(), 1u);
  const FakeProcessLauncher::Run& run = launcher.runs()[0];
  EXPECT_EQ(run.program, "/usr/bin/mi-shell");
  // The command stays one argument, blank included; splitting it is left to the interpreter.
  EXPECT_EQ(run.arguments, (std::vector<std::string>{"/usr/bin/mi-shell", "-c", "edit dados.txt"}));
  // Only the value of PATH changes. The entries keep their order, and COMSPEC is handed on to the
  // child as well.
  EXPECT_EQ(run.environment,
            (std::vector<std::string>{"HOME=/home/ana", "COMSPEC=/usr/bin/mi-shell",
                                      "PATH=/opt/dados/libexec/dados:/usr/bin:/bin"}));
  EXPECT_EQ(log_, (std::vector<std::string>{"flush", "suspend", "run", "resume"}));
}

TEST_F(RunCommandTest, ChoosesTheInterpreter) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    std::string interpreter;
  };
  const Case cases[] = {
      {"no COMSPEC", {"PATH=/bin"}, "/bin/sh"},
      {"empty COMSPEC counts as unset", {"COMSPEC=", "PATH=/bin"}, "/bin/sh"},
      {"the first COMSPEC wins", {"COMSPEC=/a/sh", "COMSPEC=/b/sh"}, "/a/sh"},
      {"the first COMSPEC wins even when empty", {"COMSPEC=", "COMSPEC=/b/sh"}, "/bin/sh"},
      {"the name is compared in upper case only", {"comspec=/a/sh", "ComSpec=/b/sh"}, "/bin/sh"},
      {"a longer name is another variable", {"COMSPECX=/a/sh"}, "/bin/sh"},
      {"a value with blanks is one path", {"COMSPEC=/mis programas/sh"}, "/mis programas/sh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeProcessLauncher launcher = launcherWith(c.environment);
    runCommand("edit dados.txt", launcher, console_);
    // An assertion that ends the test here, because runs()[0] below needs a recorded run.
    ASSERT_EQ(launcher.runs().size(), 1u);
    EXPECT_EQ(launcher.runs()[0].program, c.interpreter);
    // The interpreter's path is also its own argument 0, not just the program to start.
    EXPECT_EQ(launcher.runs()[0].arguments[0], c.interpreter);
  }
}

TEST_F(RunCommandTest, PutsTheHelperDirectoryFirstOnPath) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    std::vector<std::string> handedOver;
  };
  const std::string helpers = "/opt/dados/libexec/dados";
  // A PATH that exists is changed in its place, while a missing one is added at the end with the
  // default search path behind the helpers. MANPATH=/man contains the text PATH= too, but not at
  // its start, so it is left alone.
  const Case cases[] = {
      {"before the user's own directories",
       {"PATH=/home/ana/bin:/usr/bin", "TERM=xterm"},
       {"PATH=" + helpers + ":/home/ana/bin:/usr/bin", "TERM=xterm"}},
      {"an empty PATH", {"PATH="}, {"PATH=" + helpers}},
      {"no PATH at all",
       {"TERM=xterm"},
       {"TERM=xterm", "PATH=" + helpers + ":/usr/local/bin:/usr/bin:/bin"}},
      {"only the variable named PATH",
       {"MANPATH=/man", "PATH=/bin"},
       {"MANPATH=/man", "PATH=" + helpers + ":/bin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeProcessLauncher launcher = launcherWith(c.environment);
    runCommand("edit dados.txt", launcher, console_);
    EXPECT_EQ(launcher.runs()[0].environment, c.handedOver);
  }
  // With an empty helper directory the environment passes through unchanged; putting it in front
  // anyway would give "PATH=:/bin", whose empty element means the current directory.
  FakeProcessLauncher unknown({"PATH=/bin"}, "");
  runCommand("edit dados.txt", unknown, console_);
  EXPECT_EQ(unknown.runs()[0].environment, std::vector<std::string>{"PATH=/bin"});
}

// GoogleTest runs suites whose names end in DeathTest before the other ones, so their child
// processes are made early in the run.
class RunCommandDeathTest : public RunCommandTest {
 protected:
  // A SIGTERM arrives while the command runs: 42 when runCommand then ends with the request,
  // after the terminal was taken back.
  int statusAfterASignalDuringTheCommand() {
    // Has to come before the signal is raised: by default SIGTERM would kill the process, and
    // there would be no request to catch.
    installTerminationHandlers();
    FakeProcessLauncher launcher = launcherWith({"PATH=/bin"});
    // Replaces the hook set by launcherWith, so it has to note "run" itself. raise returns only
    // after the handler has run, so the signal is already recorded when the fake launcher returns.
    launcher.setDuringRun([this] {
      log_.push_back("run");
      ::raise(SIGTERM);
    });
    try {
      runCommand("edit dados.txt", launcher, console_);
    } catch (const TerminationRequest& request) {
      const std::vector<std::string> expected = {"flush", "suspend", "run", "resume"};
      // The log is compared inside the handler, which shows that resume had been called before the
      // exception left runCommand. Status 2 means a wrong signal or order, and status 1 below that
      // nothing was thrown.
      return request.signal() == SIGTERM && log_ == expected ? 42 : 2;
    }
    return 1;
  }
};

// In a child process: the recorded signal would stay with every later test.
TEST_F(RunCommandDeathTest, ASignalWhileTheCommandRunsEndsTheRunOnceTheTerminalIsTakenBack) {
  // _exit ends the child at once, without the exit handlers and static destructors of the test
  // program it was made from.
  EXPECT_EXIT(_exit(statusAfterASignalDuringTheCommand()), testing::ExitedWithCode(42), "");
}

TEST_F(RunCommandDeathTest, ASignalBeforeTheCommandStartsNothing) {
  EXPECT_EXIT(
      {
        installTerminationHandlers();
        ::raise(SIGHUP);
        FakeProcessLauncher launcher = launcherWith({"PATH=/bin"});
        try {
          runCommand("edit dados.txt", launcher, console_);
        } catch (const TerminationRequest& request) {
          // An empty log shows that the console was not even flushed: the request is thrown before
          // the handover begins, not only before the launcher is called.
          _exit(request.signal() == SIGHUP && launcher.runs().empty() && log_.empty() ? 42 : 2);
        }
        _exit(1);
      },
      testing::ExitedWithCode(42), "");
}

TEST_F(RunCommandTest, AnEmptyCommandStartsAnInteractiveInterpreter) {
  FakeProcessLauncher launcher = launcherWith({});
  runCommand("", launcher, console_);
  // One argument only. An added "-c" with an empty string would make the shell run nothing and
  // end, instead of reading commands from the terminal.
  EXPECT_EQ(launcher.runs()[0].arguments, std::vector<std::string>{"/bin/sh"});
}

TEST_F(RunCommandTest, ACommandOf124BytesRunsAndOneOf125IsRefusedBeforeAnything) {
  FakeProcessLauncher launcher = launcherWith({});
  // 124 is written out rather than taken from kMaxCommandLength, so a change of the limit makes
  // this test fail.
  const std::string longest(124, 'x');
  runCommand(longest, launcher, console_);
  ASSERT_EQ(launcher.runs().size(), 1u);
  EXPECT_EQ(launcher.runs()[0].arguments[2], longest);
  // The accepted command left its four entries. Once they are cleared, a log that is still empty
  // after the refusal proves that the console was not touched.
  log_.clear();
  EXPECT_EQ(failureOf([&] { runCommand(longest + "x", launcher, console_); }),
            ErrorCode::kIllegalFunctionCall);
  EXPECT_EQ(launcher.runs().size(), 1u);
  EXPECT_TRUE(log_.empty());
}

TEST_F(RunCommandTest, AnInterpreterThatCannotStartStopsAfterTheTerminalIsTakenBack) {
  struct Case {
    SystemError error;
    ErrorCode code;
  };
  // Only ENOMEM and EAGAIN, a shortage of memory or of process slots, become "Out of memory"; the
  // other errors concern the interpreter file itself.
  const Case cases[] = {
      {ENOENT, ErrorCode::kIllegalFunctionCall},  {EACCES, ErrorCode::kIllegalFunctionCall},
      {ENOEXEC, ErrorCode::kIllegalFunctionCall}, {ENOMEM, ErrorCode::kOutOfMemory},
      {EAGAIN, ErrorCode::kOutOfMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    log_.clear();
    FakeProcessLauncher launcher = launcherWith({});
    launcher.setRunResult(c.error);
    EXPECT_EQ(failureOf([&] { runCommand("edit dados.txt", launcher, console_); }), c.code);
    // "run" appears although the start failed, because the fake calls its hook in any case. What
    // matters is that resume follows before the error is thrown.
    EXPECT_EQ(log_, (std::vector<std::string>{"flush", "suspend", "run", "resume"}));
  }
}

// The real launcher with a recording interpreter in a temporary directory.
class RunCommandPosixTest : public testing::Test {
 protected:
  // dir_ is ready here, since members are initialized before the constructor's body, and in the
  // order of their declaration: scratch_ first, then dir_ from its path.
  RunCommandPosixTest() { stdfs::create_directory(dir_ + "/libexec"); }

  void writeScript(const std::string& path, const std::string& body, mode_t mode = 0755) {
    // The temporary stream closes the file at the end of this statement, so the script is complete
    // and no longer open for writing when it is started. The mode is set separately because a
    // stream creates files without execute permission.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    ::chmod(path.c_str(), mode);
  }

  // A file that is missing reads as an empty string, so a script that never ran shows up as a
  // failed comparison.
  std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  PosixProcessLauncher launcherWith(std::vector<std::string> environment) {
    return PosixProcessLauncher(std::move(environment), dir_ + "/libexec");
  }

  ScratchDirectory scratch_{"dados-run"};
  std::string dir_ = scratch_.path();
  std::vector<std::string> log_;
  HandOffConsole console_{log_};
};

TEST_F(RunCommandPosixTest, TheInterpreterReceivesDashCAndTheCommand) {
  const std::string interpreter = dir_ + "/interprete";
  const std::string record = dir_ + "/argv";
  // The script notes $0 and each argument in brackets, one to a line, so that "edit dados.txt"
  // split in two would show as two lines. The PATH it received is added as the last line.
  writeScript(interpreter, "for a in \"$0\" \"$@\"; do printf '[%s]\\n' \"$a\"; done > " + record +
                               "\nprintf '%s\\n' \"$PATH\" >> " + record + "\nexit 3\n");
  PosixProcessLauncher launcher = launcherWith({"COMSPEC=" + interpreter, "PATH=/usr/bin:/bin"});
  runCommand("edit dados.txt", launcher, console_);  // its exit status 3 is not looked at
  EXPECT_EQ(readFile(record),
            "[" + interpreter + "]\n[-c]\n[edit dados.txt]\n" + dir_ + "/libexec:/usr/bin:/bin\n");
}

// The program ignores and handles signals of its own, and blocks some at times; the interpreter
// starts with none ignored or blocked. The C library keeps the signals from 32 up to SIGRTMIN for
// itself (no program of it can set them) and starts programs with them ignored: they are left out.
// Run in a child process, whose signal settings go with it.
TEST_F(RunCommandPosixTest, TheInterpreterStartsWithNoSignalIgnoredOrBlocked) {
  const std::string interpreter = dir_ + "/interprete";
  const std::string record = dir_ + "/signals";
  // Ignored signals and the blocked mask survive exec, so what grep reads in its own
  // /proc/self/status is what the interpreter was started with.
  writeScript(interpreter, "exec grep -E '^Sig(Ign|Blk)' /proc/self/status > " + record + "\n");
  EXPECT_EXIT(
      {
        installTerminationHandlers();
        ::signal(SIGXFSZ, SIG_IGN);
        ::signal(SIGUSR2, SIG_IGN);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        sigaddset(&blocked, SIGCHLD);
        ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
        PosixProcessLauncher launcher = launcherWith({"COMSPEC=" + interpreter});
        runCommand("edit dados.txt", launcher, console_);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
  uint64_t reserved = 0;
  // Signal n has bit n - 1 in these masks. With SIGRTMIN at 34 the loop covers 32 and 33, which
  // sets bits 31 and 32: 0x180000000.
  for (int signal = 32; signal < SIGRTMIN; ++signal) reserved |= uint64_t{1} << (signal - 1);
  std::istringstream lines(readFile(record));
  std::string blockedLine;
  std::string ignoredLine;
  // The kernel lists SigBlk before SigIgn, and grep keeps that order.
  std::getline(lines, blockedLine);
  std::getline(lines, ignoredLine);
  ASSERT_EQ(blockedLine.rfind("SigBlk:\t", 0), 0u) << blockedLine;
  ASSERT_EQ(ignoredLine.rfind("SigIgn:\t", 0), 0u) << ignoredLine;
  // "SigBlk:\t" is 8 characters long, so the hexadecimal mask starts at index 8. The checks above
  // make sure of the prefix before the number is parsed.
  EXPECT_EQ(std::stoull(blockedLine.substr(8), nullptr, 16), 0u);
  EXPECT_EQ(std::stoull(ignoredLine.substr(8), nullptr, 16) & ~reserved, 0u);
}

TEST_F(RunCommandPosixTest, TheShellFindsEditInTheHelperDirectory) {
  if (::access("/bin/sh", X_OK) != 0) GTEST_SKIP() << "no /bin/sh";
  const std::string record = dir_ + "/edited";
  writeScript(dir_ + "/libexec/edit", "printf '%s' \"$*\" > " + record + "\n");
  // The empty COMSPEC leads to /bin/sh, which has to find edit through the PATH that runCommand
  // extended.
  PosixProcessLauncher launcher = launcherWith({"PATH=/usr/bin:/bin", "COMSPEC="});
  runCommand("edit dados.txt", launcher, console_);
  EXPECT_EQ(readFile(record), "dados.txt");
}

TEST_F(RunCommandPosixTest, AnInterpreterThatCannotBeExecutedIsAnIllegalFunctionCall) {
  writeScript(dir_ + "/no-ejecutable", "exit 0\n", 0644);
  // In order: a file that does not exist, one without execute permission, a directory, and a bare
  // name, which is expected to fail rather than be looked up on PATH.
  for (const std::string& interpreter :
       {dir_ + "/falta", dir_ + "/no-ejecutable", dir_ + "/libexec", std::string("sh")}) {
    SCOPED_TRACE(interpreter);
    log_.clear();
    PosixProcessLauncher launcher = launcherWith({"COMSPEC=" + interpreter});
    EXPECT_EQ(failureOf([&] { runCommand("edit dados.txt", launcher, console_); }),
              ErrorCode::kIllegalFunctionCall);
    // There is no "run" entry because the real launcher has no hook that writes to the log. The
    // terminal is still taken back after the failed start.
    EXPECT_EQ(log_, (std::vector<std::string>{"flush", "suspend", "resume"}));
  }
}

// A termination signal recorded before the start starts nothing; one that comes after the
// launcher looked and before the program is executed (the check sends it) ends the program at
// once. Either way the start ends with EINTR; a launcher that missed the signal would wait for
// the program, which marks its start and, a second later, its end.
// In a child process: the recorded signal would stay with every later test.
TEST_F(RunCommandPosixTest, ATerminationSignalBeforeOrDuringTheStartEndsIt) {
  const std::string interpreter = dir_ + "/interprete";
  const std::string started = dir_ + "/started";
  const std::string ended = dir_ + "/ended";
  writeScript(interpreter, ": > " + started + "\nsleep 1\n: > " + ended + "\n");
  struct Case {
    const char* name;
    std::function<TerminationCheck()> check;
    bool mayStart;
  };
  const Case cases[] = {
      {"recorded before", [] { return TerminationCheck([] { return SIGTERM; }); }, false},
      {"just after the look", [] { return signalAfterTheFirstLook(SIGTERM); }, true},
  };
  for (const Case& c : cases) {
    // Both markers are removed first, since those of an earlier case would be taken for this
    // one's.
    stdfs::remove(started);
    stdfs::remove(ended);
    EXPECT_EXIT(
        {
          installTerminationHandlers();
          PosixProcessLauncher launcher({}, dir_ + "/libexec", c.check());
          const SystemError error = launcher.run(interpreter, {interpreter}, {});
          _exit(error == EINTR ? 42 : 2);
        },
        testing::ExitedWithCode(42), "")
        << c.name;
    EXPECT_FALSE(stdfs::exists(ended)) << c.name;
    // When the signal comes after the look, the script may or may not have got as far as its first
    // line, so the start marker is checked only where no start is allowed.
    if (!c.mayStart) {
      EXPECT_FALSE(stdfs::exists(started)) << c.name;
    }
  }
}

TEST(LibexecDirectory, SitsBesideTheProgramsDirectory) {
  // The last part of the path is replaced by "../libexec/dados" and the result is not shortened.
  // For "/volmera" the directory part is empty, which leaves "/../libexec/dados"; the parent of
  // the root is the root itself.
  EXPECT_EQ(libexecDirectoryFor("/usr/bin/volmera"), "/usr/bin/../libexec/dados");
  EXPECT_EQ(libexecDirectoryFor("/work/build/tesquin/tesquin"),
            "/work/build/tesquin/../libexec/dados");
  EXPECT_EQ(libexecDirectoryFor("/volmera"), "/../libexec/dados");
}

TEST(LibexecDirectory, TheProcessLauncherFindsItFromItsOwnExecutable) {
  // The link names the running test program, so the expected directory is worked out from the same
  // executable that the launcher has to find for itself.
  const std::string executable = stdfs::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(PosixProcessLauncher().libexecDirectory(), libexecDirectoryFor(executable));
}

}  // namespace
}  // namespace dados
