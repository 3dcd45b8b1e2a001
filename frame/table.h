// Tables: arrays with their own signed 16-bit index bounds and a fixed entry size.
//
// createTable makes a table for lower .. upper whose every entry is value-initialised (zero). The
// entry size given is the record's size in the programs' own layout; it sets the limits, which stop
// the program with "Subscript out of range": an upper bound below the lower one, a bound outside
// the signed 16-bit range, more than 32,767 entries, or more than 65,536 bytes (exactly 65,536 is
// allowed). A failing allocation stops it with "Out of memory". A table is re-created by assigning
// a new one to its variable, which releases the old one. Indexing is not checked.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "stops/error_code.h"
#include "stops/fatal_error.h"

namespace dados {

inline constexpr int kMaxTableEntries = 32767;
inline constexpr size_t kMaxTableBytes = 65536;

// Throws FatalError(kSubscriptOutOfRange) unless lower .. upper of entries of `entryBytes` bytes
// fits the table limits.
void checkTableLimits(int lower, int upper, size_t entryBytes);

template <class Entry>
class Table {
 public:
  Table() = default;

  Entry& operator[](int index) { return entries_[static_cast<size_t>(index - lower_)]; }
  const Entry& operator[](int index) const { return entries_[static_cast<size_t>(index - lower_)]; }
  int lower() const { return lower_; }
  int upper() const { return upper_; }
  int size() const { return upper_ - lower_ + 1; }
  // The entries in index order, for whole-table passes.
  Entry* data() { return entries_.data(); }
  const Entry* data() const { return entries_.data(); }

 private:
  template <class E>
  friend Table<E> createTable(int lower, int upper, size_t entryBytes);

  Table(int lower, int upper, std::vector<Entry> entries)
      : lower_(lower), upper_(upper), entries_(std::move(entries)) {}

  int lower_ = 1;
  int upper_ = 0;
  std::vector<Entry> entries_;
};

template <class Entry>
Table<Entry> createTable(int lower, int upper, size_t entryBytes) {
  checkTableLimits(lower, upper, entryBytes);
  try {
    return Table<Entry>(lower, upper, std::vector<Entry>(static_cast<size_t>(upper - lower + 1)));
  } catch (const std::bad_alloc&) {
    throw FatalError(ErrorCode::kOutOfMemory);
  }
}

}  // namespace dados
