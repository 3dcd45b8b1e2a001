// A process launcher for tests: records every program it is asked to run and starts nothing.
//
// Its environment and helper directory are whatever the test gives; run() answers a chosen errno
// (0 by default) and calls an optional hook in the middle, so a test can see what happened around
// it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/process_launcher.h"

namespace dados {

class FakeProcessLauncher : public ProcessLauncher {
 public:
  // One call of run().
  struct Run {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
  };

  FakeProcessLauncher(std::vector<std::string> environment, std::string libexecDirectory)
      : environment_(std::move(environment)), libexecDirectory_(std::move(libexecDirectory)) {}

  void setRunResult(SystemError error) { runResult_ = error; }
  void setDuringRun(std::function<void()> hook) { duringRun_ = std::move(hook); }
  const std::vector<Run>& runs() const { return runs_; }

  std::vector<std::string> environment() const override { return environment_; }
  std::string libexecDirectory() const override { return libexecDirectory_; }
  SystemError run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment) override {
    runs_.push_back({program, arguments, environment});
    if (duringRun_) duringRun_();
    return runResult_;
  }

 private:
  std::vector<std::string> environment_;
  std::string libexecDirectory_;
  SystemError runResult_ = 0;
  std::function<void()> duringRun_;
  std::vector<Run> runs_;
};

}  // namespace dados
