// The mixed-dice program: N dice given one by one, each added or subtracted.
#pragma once

#include <optional>

#include "frame/dice_program.h"
#include "frame/table.h"
#include "report_format/report_format.h"
#include "tesquin/die.h"
#include "tesquin/die_list.h"

namespace dados {

class MixedDiceProgram : public DiceProgram {
 public:
  const ProgramTexts& texts() const override;
  // A blank line, the `dice` table, then one question per die.
  void askDice(int16_t diceCount, DialogueIo& io) override;
  SumTable countOutcomes() override;
  void writeDiceLine(Printer& printer) const override;
  // A blank line, then per die its label in the first zone and "#### a ###" with its faces.
  void writeDieLines(Printer& printer) const override;
  std::string_view constantLabel() const override { return report_format::kDieListConstantLabel; }

 private:
  std::optional<Table<DieSpec>> dice_;
  SumRange range_{};
};

}  // namespace dados
