/*
 * Reaches the live EmergencyStop through a global pointer, runs it at most once and exits with its
 * status.
 */
#include "stops/emergency_stop.h"

#include <cstdlib>

namespace dados {
namespace {

constexpr int kStatusWithoutStop = 255;

EmergencyStop* registered = nullptr;
bool stopping = false;

}  // namespace

EmergencyStop::EmergencyStop(std::function<int(const FatalError&)> stop)
    : stop_(std::move(stop)), reserve_(new char[kEmergencyReserveBytes]) {
  registered = this;
}

EmergencyStop::~EmergencyStop() {
  if (registered == this) registered = nullptr;
}

int EmergencyStop::run(const FatalError& error) {
  reserve_.reset();
  return stop_(error);
}

void emergencyStop(ErrorCode code) {
  if (registered == nullptr || stopping) std::_Exit(kStatusWithoutStop);
  // Set before the run, so a stop that fails back into here exits instead of recursing.
  stopping = true;
  std::_Exit(registered->run(FatalError(code)));
}

}  // namespace dados
