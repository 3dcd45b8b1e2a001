// The C heap set for calculations that take and give back buffers of megabytes, roll after roll.
//
// By default the C library maps every block above 128 KiB afresh and unmaps it when it is freed,
// and moves that threshold up as it sees such blocks freed; so whether a calculation finds its
// pages in place or faults them in anew depends on what an earlier one happened to allocate (one
// benchmark row moved by 40% when an unrelated allocation went away). With the thresholds fixed,
// blocks up to 32 MiB come from the heap, and up to 64 MiB of freed heap is kept for the next roll.
#pragma once

namespace dados {

// REQUIRES: called at the start of the process, before the calculations.
void keepFreedMemoryForTheNextCalculation();

}  // namespace dados
