// The big-number library's memory: the C heap, with a stop of the program's own when it runs out.
//
// The library's allocation functions must not return when they fail, and leaving the library by an
// exception or a long jump gives undefined results, so a failed allocation calls the handler given
// here, which must end the process and never return. Until a handler is given (and should one
// return) a failure aborts, as the library's own functions do. The handler is kept in the one
// static of this unit: the library calls its allocation functions with no context of ours.
#pragma once

namespace dados {

// Called when the big-number library cannot get memory. REQUIRES: never returns.
using MemoryExhaustedHandler = void (*)();

// Installs the allocation functions of the program's own for every later big-number operation.
// REQUIRES: called before any big number exists.
void useCountAllocation(MemoryExhaustedHandler onExhausted);

}  // namespace dados
