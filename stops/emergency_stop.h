// The stop for a failure that cannot be thrown: memory running out inside the big-number library,
// whose allocation functions must neither return nor unwind.
//
// The run's top level registers its stop once, as an EmergencyStop that it owns for the run: a
// function that reports, flushes and closes the results file, restores the terminal and returns
// the exit status. emergencyStop(code) frees the memory reserve kept for that moment (so the
// stop's own small allocations succeed when memory is gone), runs the registered stop and ends the
// process with its status; the work in progress is abandoned where it stands. The registration and
// the flag against a second stop are globals (termination_signal.h lists all six): the library
// calls with no context.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "stops/error_code.h"
#include "stops/fatal_error.h"

namespace dados {

// Memory kept back for the stop's report, closing and terminal restore.
inline constexpr size_t kEmergencyReserveBytes = size_t{256} << 10;

class EmergencyStop {
 public:
  // Registers stop until destruction. REQUIRES: no other EmergencyStop is alive.
  explicit EmergencyStop(std::function<int(const FatalError&)> stop);
  ~EmergencyStop();
  EmergencyStop(const EmergencyStop&) = delete;
  EmergencyStop& operator=(const EmergencyStop&) = delete;

  // Frees the reserve and runs the stop; the status it returns.
  int run(const FatalError& error);

 private:
  std::function<int(const FatalError&)> stop_;
  std::unique_ptr<char[]> reserve_;
};

// Ends the process through the registered stop with the report of code. Without a registered
// stop, or when the stop itself fails this way, the process ends at once with status 255.
[[noreturn]] void emergencyStop(ErrorCode code);

}  // namespace dados
