/*
 * Counts live heap bytes for two allocators in one running total and tracks its highest value. The
 * replaced operator new stores each size in front of the block, because a plain delete is given
 * none; GMP hands the sizes back to its callbacks, so its blocks carry no header and must stay
 * with those callbacks.
 */
#include "bench/peak_memory.h"

#include <gmp.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace dados {
namespace {

// Bytes before each block from operator new, holding its size (16 keeps the block aligned).
constexpr size_t kHeader = 16;

size_t inUse = 0;
size_t peak = 0;
size_t atReset = 0;

void taken(size_t bytes) {
  inUse += bytes;
  peak = std::max(peak, inUse);
}

void* gmpAllocate(size_t bytes) {
  void* block = std::malloc(bytes);
  // GMP does not test the result for null, so a failed allocation must not return.
  if (block == nullptr) std::abort();
  taken(bytes);
  return block;
}

void* gmpReallocate(void* block, size_t oldBytes, size_t newBytes) {
  void* moved = std::realloc(block, newBytes);
  if (moved == nullptr) std::abort();
  // The old size comes off first: growing 100 bytes to 150 raises the count by 50, not 150.
  inUse -= oldBytes;
  taken(newBytes);
  return moved;
}

void gmpFree(void* block, size_t bytes) {
  std::free(block);
  inUse -= bytes;
}

}  // namespace

void resetPeakMemory() {
  peak = inUse;
  atReset = inUse;
}

size_t peakMemorySinceReset() { return peak - atReset; }

void countGmpAllocations() { mp_set_memory_functions(gmpAllocate, gmpReallocate, gmpFree); }

}  // namespace dados

void* operator new(size_t bytes) {
  auto* block = static_cast<unsigned char*>(std::malloc(bytes + dados::kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(block) = bytes;
  dados::taken(bytes);
  return block + dados::kHeader;
}

void* operator new[](size_t bytes) { return operator new(bytes); }

void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - dados::kHeader;
  // The size must be read before free releases the header holding it.
  dados::inUse -= *reinterpret_cast<size_t*>(block);
  std::free(block);
}

void operator delete[](void* pointer) noexcept { operator delete(pointer); }
void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, size_t) noexcept { operator delete(pointer); }
