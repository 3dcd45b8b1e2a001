// The one way a step of this system fails.
//
// No step returns an error to its caller: a failing step throws FatalError with the code of its
// message, and the program's top level (the fatal stop) reports it, flushes and closes the results
// file, restores the terminal and ends the process. BreakRequest is the break key pressed while an
// answer is typed; it ends the program through the break stop.
#pragma once

#include <cstdint>
#include <exception>
#include <source_location>

#include "stops/error_code.h"

namespace dados {

// Segment and offset shown by a report; a stable value derived from the failing call site.
struct CodeLocation {
  uint16_t segment;
  uint16_t offset;
};

class FatalError : public std::exception {
 public:
  explicit FatalError(ErrorCode code, std::source_location where = std::source_location::current());

  ErrorCode code() const { return code_; }
  CodeLocation location() const { return location_; }
  const char* what() const noexcept override;

 private:
  ErrorCode code_;
  CodeLocation location_;
};

// Ctrl-C (or the break key) while an answer is typed; the editor has already shown the answer.
class BreakRequest : public std::exception {
 public:
  const char* what() const noexcept override { return "*Break*"; }
};

// A signal from outside (SIGTERM, SIGHUP, SIGINT) noticed by a waiting step.
class TerminationRequest : public std::exception {
 public:
  explicit TerminationRequest(int signal) : signal_(signal) {}
  int signal() const { return signal_; }
  const char* what() const noexcept override { return "terminated by signal"; }

 private:
  int signal_;
};

}  // namespace dados
