/*
 * Checks dieFor, and dieLabel through it, on answers of both signs: the faces, the starting face
 * and the label, padded or cut to five characters.
 */
#include "tesquin/die_list.h"

#include <gtest/gtest.h>

#include <string>

namespace dados {
namespace {

TEST(DieFor, LabelsAndFaceRanges) {
  const struct {
    int16_t value;
    std::string label;
    int16_t low;
    int16_t high;
  } cases[] = {
      {6, " d6  ", 1, 6},         {10, " d10 ", 1, 10},
      {100, " d100", 1, 100},     {1000, " d100", 1, 1000},
      {-6, "-d6  ", -6, -1},      {-20, "-d20 ", -20, -1},
      {1, " d1  ", 1, 1},         {-1, "-d1  ", -1, -1},
      {32767, " d327", 1, 32767}, {-32768, "-d327", -32768, -1},
  };
  for (const auto& c : cases) {
    const DieSpec die = dieFor(c.value);
    // Built from pointer and length, since the label array holds no terminating zero.
    EXPECT_EQ(std::string(die.label.data(), die.label.size()), c.label) << c.value;
    EXPECT_EQ(die.low, c.low) << c.value;
    EXPECT_EQ(die.high, c.high) << c.value;
    EXPECT_EQ(die.current, die.low) << c.value;
  }
}

}  // namespace
}  // namespace dados
