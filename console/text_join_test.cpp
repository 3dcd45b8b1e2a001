/*
 * Checks the order of the joined bytes and both sides of the length limit.
 */
#include "console/text_join.h"

#include <gtest/gtest.h>

#include "stops/fatal_error.h"

namespace dados {
namespace {

TEST(JoinText, PutsTheSecondTextAfterTheFirst) {
  EXPECT_EQ(joinText("edit ", "dados.txt"), "edit dados.txt");
  EXPECT_EQ(joinText("", ""), "");
  // The explicit lengths keep the zero byte, where a plain C string would end.
  EXPECT_EQ(joinText(std::string_view("a\0b", 3), "\x1A"), std::string("a\0b\x1A", 4));
}

TEST(JoinText, AllowsExactlyTheLongestTextAndRefusesOneByteMore) {
  const std::string half(kMaxTextLength / 2, 'x');  // 16383
  // 16383 + 16384 is exactly the limit.
  EXPECT_EQ(joinText(half, half + "y").size(), 32767u);
  try {
    // 16384 + 16384 is one byte over it.
    joinText(half + "y", half + "y");
    FAIL() << "32,768 bytes were joined";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), ErrorCode::kIllegalFunctionCall);
  }
}

}  // namespace
}  // namespace dados
