// Hardware arithmetic faults (SIGFPE) turned into the fatal stop.
//
// Floating-point traps are never enabled: they would also fire inside the C library's own
// conversions (strtod of "1E400", log10 of 0), and the calculations check their conditions
// explicitly instead. What can still raise SIGFPE is an integer division by zero or an overflowing
// integer division; should one happen, the run ends through the fatal stop with the message of
// its kind, the results file flushed and closed like for any other failure. The work in progress
// is abandoned where it stood (no destructor of it runs), as a fatal stop abandons it anyway. A
// SIGFPE that another process sent (kill -FPE) is no fault: it is a termination request
// (termination_signal.h), and the run goes on to its next wait.
#pragma once

#include <functional>

#include "stops/error_code.h"
#include "stops/fatal_error.h"

namespace dados {

// The message of a SIGFPE by its si_code: a division by zero "Division by zero", an overflow or
// an invalid operation "Overflow", anything else "Illegal function call".
ErrorCode arithmeticFaultCode(int siCode);

// Runs `run` and returns its result; a SIGFPE raised by its code meanwhile ends it and returns
// `stop(FatalError(code))` instead. The handler is in place only while `run` runs.
int runCatchingArithmeticFaults(const std::function<int()>& run,
                                const std::function<int(const FatalError&)>& stop);

}  // namespace dados
