// Runs a real program binary for end-to-end tests.
//
// Each ProgramSandbox is a fresh temporary directory, removed at the end. run() starts the binary
// there with the given stdin bytes (from a file, so stdin is not a terminal) and stdout and stderr
// captured into files (so stdout is not a terminal either), in a session of its own with no
// controlling terminal, and waits for it. The command interpreter is a recording fake unless the
// test names another: it appends its arguments, one per line, to "shell.log" in the sandbox and
// exits.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "results_file/scratch_directory.h"

namespace dados::e2e {

struct RunResult {
  std::string out;   // everything written to stdout, as bytes
  std::string err;   // everything written to stderr, as bytes
  int status;        // exit status, or 128 + n after signal n
  int killedBy = 0;  // the signal that ended the program; 0 when it exited by itself
};

// A program started with a pipe as its stdin, to be fed and signalled while it runs.
class RunningProgram {
 public:
  RunningProgram(int pid, int input, std::string outputPath, std::string errorPath)
      : pid_(pid),
        input_(input),
        outputPath_(std::move(outputPath)),
        errorPath_(std::move(errorPath)) {}
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  void write(const std::string& bytes);
  // Waits (up to a few seconds) until stdout holds `count` occurrences of `text`.
  bool waitForOutput(const std::string& text, int count = 1);
  void signal(int signal);
  int pid() const { return pid_; }
  // Waits up to `seconds` for the program to end by itself; false when it is still running.
  bool endsWithin(int seconds);
  // Closes stdin, waits for the end and returns what the program wrote and its status.
  RunResult finish();

 private:
  std::string output() const;

  int pid_;
  int input_;
  std::string outputPath_;
  std::string errorPath_;
  bool finished_ = false;
};

class ProgramSandbox {
 public:
  ProgramSandbox();
  ProgramSandbox(const ProgramSandbox&) = delete;
  ProgramSandbox& operator=(const ProgramSandbox&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // Extra environment for the next runs; an empty optional removes the variable.
  void setEnv(const std::string& name, std::optional<std::string> value) { env_[name] = value; }

  // Arguments follow the program's name.
  RunResult run(const std::string& binary, const std::string& input,
                const std::vector<std::string>& arguments = {});
  // Starts the binary with a pipe as stdin; stdout and stderr still go to files, of its own.
  std::unique_ptr<RunningProgram> start(const std::string& binary);

  // The whole file, or nullopt when it does not exist.
  std::optional<std::string> readFile(const std::string& name) const;
  // Waits (up to a few seconds) until the file exists and holds at least one byte.
  bool waitForFileContent(const std::string& name) const;
  void writeFile(const std::string& name, const std::string& bytes) const;
  // A fake interpreter script: `body` is its shell code (runs with "$@" = -c and the command).
  std::string writeScript(const std::string& name, const std::string& body) const;

 private:
  ScratchDirectory scratch_{"dados-e2e"};
  std::string dir_ = scratch_.path();
  std::map<std::string, std::optional<std::string>> env_;
  int started_ = 0;  // programs started so far
};

}  // namespace dados::e2e
