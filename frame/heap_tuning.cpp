#include "frame/heap_tuning.h"

#include <malloc.h>

namespace dados {
namespace {

constexpr int kMiB = 1024 * 1024;

}  // namespace

void keepFreedMemoryForTheNextCalculation() {
  // 32 MiB is the highest mapping threshold the C library takes on 64-bit systems.
  mallopt(M_MMAP_THRESHOLD, 32 * kMiB);
  mallopt(M_TRIM_THRESHOLD, 64 * kMiB);
}

}  // namespace dados
