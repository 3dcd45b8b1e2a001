// Peak heap use of the benchmark binary: every operator new and delete and every GMP allocation
// is counted, so a benchmark can report the most bytes its calculation held at once.
//
// The counts are process-wide (the replaced operators have no object to live in); the benchmarks
// run on one thread, one at a time.
#pragma once

#include <cstddef>

namespace dados {

// Starts a measurement: the peak becomes the bytes in use now.
void resetPeakMemory();

// Most bytes in use at once since resetPeakMemory, less the bytes in use at that reset.
size_t peakMemorySinceReset();

// Makes GMP allocate through the counting functions. Call once, before any GMP number exists.
void countGmpAllocations();

}  // namespace dados
