// The equal-dice program: N dice that all have T faces.
#pragma once

#include "frame/dice_program.h"
#include "report_format/report_format.h"
#include "volmera/equal_dice.h"

namespace dados {

class EqualDiceProgram : public DiceProgram {
 public:
  const ProgramTexts& texts() const override;
  // Asks T, again at once while it is below 1.
  void askDice(int16_t diceCount, DialogueIo& io) override;
  SumTable countOutcomes() override;
  void writeDiceLine(Printer& printer) const override;
  void writeDieLines(Printer&) const override {}
  std::string_view constantLabel() const override { return report_format::kEqualDiceConstantLabel; }

 private:
  EqualDiceCounter counter_;  // keeps the factorial table for the whole run
  int16_t diceCount_ = 0;
  int16_t faces_ = 0;
};

}  // namespace dados
