/*
 * Gives GMP allocation functions built on the C heap. A null from malloc or realloc never reaches
 * GMP: it leads to the stored handler, or to abort.
 */
#include "counting/count_allocation.h"

#include <gmp.h>

#include <cstdlib>

namespace dados {
namespace {

MemoryExhaustedHandler exhausted = nullptr;

[[noreturn]] void outOfMemory() {
  if (exhausted != nullptr) exhausted();
  std::abort();
}

void* allocate(size_t size) {
  void* block = std::malloc(size);
  if (block == nullptr) outOfMemory();
  return block;
}

void* reallocate(void* block, size_t, size_t size) {
  void* moved = std::realloc(block, size);
  if (moved == nullptr) outOfMemory();
  return moved;
}

void release(void* block, size_t) { std::free(block); }

}  // namespace

void useCountAllocation(MemoryExhaustedHandler onExhausted) {
  // Stored before the functions are installed, so their first failure already finds it.
  exhausted = onExhausted;
  mp_set_memory_functions(allocate, reallocate, release);
}

}  // namespace dados
