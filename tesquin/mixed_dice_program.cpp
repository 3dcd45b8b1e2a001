/*
 * Ties the dice entry, the counting and the report lines of the program together through two
 * members, the dice table and its range of sums. askDice fills both and must run before the other
 * steps, which dereference the table without checking it. countOutcomes passes them to the
 * counting, and the write methods print from the table alone.
 */
#include "tesquin/mixed_dice_program.h"

#include <array>

#include "frame/dialogue.h"
#include "frame/texts.h"
#include "report_format/report_format.h"
#include "tesquin/mixed_dice.h"

namespace dados {
namespace {

// These questions spell out kDieQuestion with the die's number and a question mark, so a change of
// its wording must be repeated here. The answers 10, 10 and -6 are the 2d10-d6 of the example
// roll.
constexpr std::array kExampleDice = {
    ExampleLine{"\xA8Valor del dado n\xA7 1?", 10},
    ExampleLine{"\xA8Valor del dado n\xA7 2?", 10},
    ExampleLine{"\xA8Valor del dado n\xA7 3?", -6},
};

constexpr ProgramTexts kTexts{
    .title = "TESQUIN v1",
    .description = "Se tiran y suman varios dados, y se indica el % de obtener",
    .exampleRoll = "Para realizar la tirada 2d10-d6-11:",
    .exampleDice = kExampleDice,
    .moduleName = "tesquin ",
};

}  // namespace

const ProgramTexts& MixedDiceProgram::texts() const { return kTexts; }

void MixedDiceProgram::askDice(int16_t diceCount, DialogueIo& io) {
  printBlankLine(io.printer);
  // Destroys the table of an earlier entry before the new one is created, and leaves dice_ empty
  // if createTable throws.
  dice_.reset();
  dice_.emplace(createTable<DieSpec>(1, diceCount, kDieSpecBytes));
  range_ = readDieList(*dice_, io);
}

SumTable MixedDiceProgram::countOutcomes() { return countMixedDice(*dice_, range_.lo, range_.hi); }

void MixedDiceProgram::writeDiceLine(Printer& printer) const {
  printer.selectChannel(texts::kResultsChannel);
  printer.printText(report_format::kDiceLabel, Separator::kZone);
  // The table starts at 1, so its upper bound is also the number of dice.
  printer.printNumber(dice_->upper(), Separator::kEnd);
}

void MixedDiceProgram::writeDieLines(Printer& printer) const {
  printer.selectChannel(texts::kResultsChannel);
  printer.printText("", Separator::kEnd);
  for (int i = dice_->lower(); i <= dice_->upper(); ++i) {
    const DieSpec& die = (*dice_)[i];
    printer.selectChannel(texts::kResultsChannel);
    printer.printText(std::string_view(die.label.data(), die.label.size()), Separator::kZone);
    // The label was printed with kZone, not kEnd, so its statement is ended here before the
    // template for the faces begins.
    printer.endStatement();
    printer.selectChannel(texts::kResultsChannel);
    printer.beginTemplate(report_format::kDieFacesTemplate);
    printer.printNumber(die.low, Separator::kJoin);
    printer.printNumber(die.high, Separator::kEnd);
  }
}

}  // namespace dados
