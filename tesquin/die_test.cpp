/*
 * Pins the largest dice table createTable accepts when the element size is kDieSpecBytes instead
 * of sizeof(DieSpec).
 */
#include "tesquin/die.h"

#include <gtest/gtest.h>

#include "frame/table.h"

namespace dados {
namespace {

ErrorCode diceTableError(int diceCount) {
  try {
    createTable<DieSpec>(1, diceCount, kDieSpecBytes);
  } catch (const FatalError& error) {
    return error.code();
  }
  return ErrorCode::kNone;
}

// 5957 dice take 65527 bytes and 5958 take 65538, so 2^16 lies between the two cases.
TEST(DieSpecTest, TheDiceTableHoldsUpTo5957Dice) {
  EXPECT_EQ(diceTableError(5957), ErrorCode::kNone);
  EXPECT_EQ(diceTableError(5958), ErrorCode::kSubscriptOutOfRange);
}

}  // namespace
}  // namespace dados
