/*
 * Checks messageText for bare and grouped codes, for codes without a row and for groups other than
 * 10h.
 */
#include "stops/error_code.h"

#include <gtest/gtest.h>

namespace dados {
namespace {

TEST(MessageCatalogue, NumberedErrorsAreFoundWithOrWithoutTheirGroup) {
  EXPECT_EQ(messageText(0x0009), "Subscript out of range");
  EXPECT_EQ(messageText(0x1009), "Subscript out of range");
  EXPECT_EQ(messageText(ErrorCode::kPathFileAccessError), "Path/File access error");
  EXPECT_EQ(messageText(ErrorCode::kBreak), "*Break*");
}

// 0x0001 is looked up as 0x1001, so the first two miss alike; 0x8001 misses within its own group.
TEST(MessageCatalogue, UnknownKeysAreUnprintable) {
  EXPECT_EQ(messageText(0x0001), "Unprintable error");
  EXPECT_EQ(messageText(0x1001), "Unprintable error");
  EXPECT_EQ(messageText(0x8001), "Unprintable error");
  EXPECT_EQ(messageText(0xFFFF), "Unprintable error");
}

TEST(MessageCatalogue, OtherGroupsAreTheirOwnKeys) {
  // 0x0B alone is "Division by zero"; 0x800B is a report piece.
  EXPECT_EQ(messageText(0x000B), "Division by zero");
  EXPECT_EQ(messageText(0x800B), "module ");
  // Same text as 0x1007, but found through a row of its own.
  EXPECT_EQ(messageText(0x9802), "Out of memory");
}

}  // namespace
}  // namespace dados
