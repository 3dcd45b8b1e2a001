// DieSpec: one die of the mixed-dice program.
//
// `low` .. `high` are its faces (1 .. V for an added die, V .. -1 for a subtracted one); `current`
// is the face in the combination being counted, at `low` whenever no count is running; `label` is
// the die's 5-character text in the report (" d6  ", "-d20 ").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "report_format/report_format.h"

namespace dados {

inline constexpr size_t kDieLabelLength = report_format::kDieLabelLength;
// Size of one DieSpec in the programs' own layout (three 16-bit faces and the label), which sets
// the limits of the `dice` table.
inline constexpr size_t kDieSpecBytes = 11;

struct DieSpec {
  int16_t low;
  int16_t high;
  int16_t current;
  std::array<char, kDieLabelLength> label;
};

}  // namespace dados
