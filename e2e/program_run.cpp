/*
 * Starts a program binary in a sandbox directory and gathers its exit status and output bytes for
 * a test to check. Both run() and start() go through spawnIn(), which wires up stdin, the output
 * files, the environment and the working directory. run() blocks until the end, while start()
 * hands the process and the pipe's write end to a RunningProgram, which is reaped through
 * finish(), called by the test or else by the destructor. Output travels through files in the
 * sandbox, so it can be polled while the program runs.
 */
#include "e2e/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace dados::e2e {
namespace {

constexpr const char* kInputFile = ".stdin";
const std::string kOutputFile = ".stdout";
const std::string kErrorFile = ".stderr";

// Copies the current environment into a map, applies the changes and returns NAME=value entries
// sorted by name. With HOME=/a inherited, a change of HOME to /b gives the single entry HOME=/b.
std::vector<std::string> buildEnvironment(
    const std::map<std::string, std::optional<std::string>>& changes) {
  std::map<std::string, std::string> values;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    if (equals != std::string::npos) values[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value) {
      values[name] = *value;
    } else {
      values.erase(name);
    }
  }
  std::vector<std::string> result;
  for (const auto& [name, value] : values) result.push_back(name + "=" + value);
  return result;
}

}  // namespace

ProgramSandbox::ProgramSandbox() {
  // The script logs beside itself through $0, so the log lands in the sandbox whatever directory
  // the caller is in; without arguments the loop body does not run and no log appears.
  const std::string shell = writeScript(
      "fake-shell",
      "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/shell.log\"; done");
  env_["COMSPEC"] = shell;
}

namespace {

// Waits for the end and fills in the status and the signal that ended the program.
void waitForEnd(pid_t pid, RunResult& result) {
  int wstatus = 0;
  // A handled signal in the test process can interrupt waitpid; without the retry wstatus would
  // stay 0 and read as a normal exit with status 0.
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  // killedBy has to be set first, as the status is built from it: SIGKILL gives 9 and then 128 + 9
  // = 137.
  result.killedBy = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + result.killedBy;
}

std::string wholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// An empty errorPath leaves stderr as it is.
pid_t spawnIn(const std::string& dir, const std::string& binary,
              const std::vector<std::string>& arguments, int inputFd, const std::string& inputPath,
              const std::string& outputPath, const std::string& errorPath,
              const std::map<std::string, std::optional<std::string>>& envChanges) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (inputFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!errorPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  // The actions run in the order they were added, so the files above are opened from the caller's
  // directory, while a relative binary would be looked up in dir.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());

  std::vector<std::string> env = buildEnvironment(envChanges);
  std::vector<char*> envp;
  // envp and argv hold pointers into these strings, so the string vectors must stay unchanged
  // until posix_spawn has returned.
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> argumentTexts = {binary};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : argumentTexts) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // A session of its own: no controlling terminal, whatever terminal the tests run from.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int failed =
      posix_spawn(&pid, binary.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + binary);
  return pid;
}

}  // namespace

RunResult ProgramSandbox::run(const std::string& binary, const std::string& input,
                              const std::vector<std::string>& arguments) {
  writeFile(kInputFile, input);
  const std::string inputPath = path(kInputFile);
  const std::string outputPath = path(kOutputFile);
  const std::string errorPath = path(kErrorFile);
  const pid_t pid = spawnIn(dir_, binary, arguments, -1, inputPath, outputPath, errorPath, env_);
  RunResult result;
  waitForEnd(pid, result);
  result.out = readFile(kOutputFile).value_or("");
  result.err = readFile(kErrorFile).value_or("");
  std::filesystem::remove(inputPath);
  std::filesystem::remove(outputPath);
  std::filesystem::remove(errorPath);
  return result;
}

std::unique_ptr<RunningProgram> ProgramSandbox::start(const std::string& binary) {
  int pipeFds[2];
  // Close-on-exec keeps the child from inheriting the write end; if it held one, closing ours
  // would not give it end of input. The copy that dup2 makes as its stdin stays open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Each started program has output files of its own: several may run at once.
  const std::string number = std::to_string(++started_);
  const std::string outputPath = path(kOutputFile + number);
  const std::string errorPath = path(kErrorFile + number);
  const pid_t pid = spawnIn(dir_, binary, {}, pipeFds[0], "", outputPath, errorPath, env_);
  close(pipeFds[0]);
  return std::make_unique<RunningProgram>(pid, pipeFds[1], outputPath, errorPath);
}

RunningProgram::~RunningProgram() {
  // The kill comes first because finish() waits without a limit; after finish() the pid is already
  // reaped and must not be signalled.
  if (!finished_) {
    kill(pid_, SIGKILL);
    finish();
  }
}

void RunningProgram::write(const std::string& bytes) {
  if (::write(input_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("short write to the program");
  }
}

bool RunningProgram::waitForOutput(const std::string& text, int count) {
  constexpr int kPolls = 500;
  for (int poll = 0; poll < kPolls; ++poll) {
    const std::string out = output();
    int found = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++found;
    if (found >= count) return true;
    usleep(10000);
  }
  return false;
}

void RunningProgram::signal(int signal) { kill(pid_, signal); }

bool RunningProgram::endsWithin(int seconds) {
  constexpr int kPollsPerSecond = 100;
  for (int poll = 0; poll < seconds * kPollsPerSecond; ++poll) {
    siginfo_t info{};
    // WNOWAIT leaves the ended program to be reaped by finish(), which still needs its status.
    // With WNOHANG the call also returns 0 for a running program, but si_pid stays 0, hence the
    // second test.
    if (waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_) {
      return true;
    }
    usleep(1000000 / kPollsPerSecond);
  }
  return false;
}

RunResult RunningProgram::finish() {
  // End of input lets a program that is still reading come to its end; the output is read after
  // the wait, when the program can add no more.
  if (input_ >= 0) close(input_);
  input_ = -1;
  RunResult result;
  waitForEnd(pid_, result);
  finished_ = true;
  result.out = output();
  result.err = wholeFile(errorPath_);
  return result;
}

std::string RunningProgram::output() const { return wholeFile(outputPath_); }

std::optional<std::string> ProgramSandbox::readFile(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool ProgramSandbox::waitForFileContent(const std::string& name) const {
  constexpr int kPolls = 5000;  // a few seconds: a loaded machine may be slow to start a program
  for (int poll = 0; poll < kPolls; ++poll) {
    // A missing file and an empty one both count as not ready.
    if (!readFile(name).value_or("").empty()) return true;
    usleep(1000);
  }
  return false;
}

void ProgramSandbox::writeFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ProgramSandbox::writeScript(const std::string& name, const std::string& body) const {
  writeFile(name, "#!/bin/sh\n" + body + "\n");
  chmod(path(name).c_str(), 0755);
  return path(name);
}

}  // namespace dados::e2e
