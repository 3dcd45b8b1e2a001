#include "frame/table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <new>

namespace dados {
namespace {

ErrorCode creationError(int lower, int upper, size_t entryBytes) {
  try {
    createTable<int16_t>(lower, upper, entryBytes);
  } catch (const FatalError& error) {
    return error.code();
  }
  return ErrorCode::kNone;
}

struct LimitCase {
  int lower;
  int upper;
  size_t entryBytes;
  ErrorCode expected;
};

TEST(TableTest, SizeLimitsStopWithSubscriptOutOfRange) {
  const LimitCase cases[] = {
      {1, 8192, 8, ErrorCode::kNone},                  // exactly 65,536 bytes
      {1, 8193, 8, ErrorCode::kSubscriptOutOfRange},   // 8 bytes more
      {-4096, 4095, 8, ErrorCode::kNone},              // bounds need not start at 0 or 1
      {5, 4, 2, ErrorCode::kSubscriptOutOfRange},      // upper below lower
      {7, 7, 2, ErrorCode::kNone},                     // one entry
      {1, 32767, 2, ErrorCode::kNone},                 // the most entries
      {0, 32767, 2, ErrorCode::kSubscriptOutOfRange},  // 32,768 entries
      {0, 16383, 4, ErrorCode::kNone},
      {0, 16384, 4, ErrorCode::kSubscriptOutOfRange},
      {1, 5957, 11, ErrorCode::kNone},  // 65,536 bytes are no whole number of entries
      {1, 5958, 11, ErrorCode::kSubscriptOutOfRange},
      {-32769, -32760, 2, ErrorCode::kSubscriptOutOfRange},  // a bound beyond 16 bits
      {32760, 32768, 2, ErrorCode::kSubscriptOutOfRange},
  };
  for (const LimitCase& c : cases) {
    EXPECT_EQ(creationError(c.lower, c.upper, c.entryBytes), c.expected)
        << c.lower << " .. " << c.upper << " of " << c.entryBytes << " bytes";
  }
}

// A record of several fields, as the programs' entries are: two 16-bit numbers and a text.
struct Record {
  int16_t low;
  int16_t high;
  std::array<char, 5> label;
};
constexpr size_t kRecordBytes = 9;

TEST(TableTest, EntriesStartAtZeroAndKeepTheirOwnBounds) {
  Table<Record> records = createTable<Record>(-2, 3, kRecordBytes);
  EXPECT_EQ(records.lower(), -2);
  EXPECT_EQ(records.upper(), 3);
  EXPECT_EQ(records.size(), 6);
  for (int i = -2; i <= 3; ++i) {
    EXPECT_EQ(records[i].low, 0);
    EXPECT_EQ(records[i].high, 0);
    EXPECT_THAT(records[i].label, testing::Each('\0'));
  }
  records[-2].high = 6;
  records[3].high = 9;
  EXPECT_EQ(records.data()[0].high, 6);
  EXPECT_EQ(records.data()[5].high, 9);
}

TEST(TableTest, RecreatingGivesAFreshZeroedTable) {
  Table<int32_t> table = createTable<int32_t>(0, 4, 4);
  table[4] = 99;
  table = createTable<int32_t>(0, 6, 4);
  EXPECT_EQ(table.upper(), 6);
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(table[i], 0);
}

// An entry whose storage cannot be had: its creation fails as an allocation would.
struct Unallocatable {
  Unallocatable() { throw std::bad_alloc(); }
};

TEST(TableTest, MemoryThatCannotBeHadStopsWithOutOfMemory) {
  try {
    createTable<Unallocatable>(1, 10, 1);
    FAIL() << "no stop";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::kOutOfMemory);
  }
}

}  // namespace
}  // namespace dados
