// Running a command line through the command interpreter, on the program's own terminal.
//
// The interpreter is the value of COMSPEC when it is set and not empty, else /bin/sh; an empty
// COMSPEC counts as unset, since an empty name can never be started. It gets [interpreter, "-c",
// command] (just [interpreter], an interactive one, for an empty command) and the program's
// environment with the project's helper directory first on PATH, so that "edit" is always the
// shipped launcher (another program of that name, such as a mail tool's, never replaces it); the
// user picks the editor with VISUAL or EDITOR. The terminal is handed over for the run and
// taken back afterwards; the program waits, and the exit status is not looked at. A termination
// signal that came before starts nothing, and one that comes while the interpreter starts or runs
// ends the run once the terminal is taken back (TerminationRequest).
//
// Failures throw FatalError: a command of more than kMaxCommandLength bytes, or an interpreter that
// cannot be started, "Illegal function call"; no memory or process slot to start it, "Out of
// memory".
#pragma once

#include <cstddef>
#include <string_view>

#include "console/console.h"
#include "editor/process_launcher.h"
#include "stops/error_code.h"

namespace dados {

inline constexpr size_t kMaxCommandLength = 124;
inline constexpr std::string_view kDefaultInterpreter = "/bin/sh";
// The search path used as the base when the environment has no PATH at all.
inline constexpr std::string_view kDefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";

void runCommand(std::string_view command, ProcessLauncher& launcher, Console& console);

// The error that a failure to start a program (the errno ProcessLauncher::run answers) stops with:
// no memory or process slot "Out of memory", anything else "Illegal function call"; kNone for 0.
// errno is mapped here and only here in the editor's start.
ErrorCode startErrorCode(SystemError error);

}  // namespace dados
