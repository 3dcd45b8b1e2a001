#include "console/text_fold.h"

#include <gtest/gtest.h>

#include <string>

namespace dados {
namespace {

TEST(ToLowerAscii, FoldsOnlyTheAsciiCapitals) {
  EXPECT_EQ(toLowerAscii("S"), "s");
  EXPECT_EQ(toLowerAscii("s"), "s");
  EXPECT_EQ(toLowerAscii("AZaz@[`{09 "), "azaz@[`{09 ");
  EXPECT_EQ(toLowerAscii(""), "");
}

TEST(ToLowerAscii, LeavesEveryOtherByteUnchanged) {
  // Every byte but "A".."Z" maps to itself: the control codes, the code 0 of a key without a
  // character, and the code page 437 letters such as 0x80 (C cedilla), 0x8E (A diaeresis) and
  // 0xA5 (N tilde), whose lower-case forms live elsewhere in the table.
  std::string all;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte < 'A' || byte > 'Z') all.push_back(static_cast<char>(byte));
  }
  EXPECT_EQ(toLowerAscii(all), all);
  EXPECT_EQ(toLowerAscii(std::string("\xA5"
                                     "A\x80",
                                     3)),
            std::string("\xA5"
                        "a\x80",
                        3));
}

}  // namespace
}  // namespace dados
