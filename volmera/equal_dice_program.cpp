/*
 * Supplies the equal-dice program's texts, its question for the faces and its line of results.
 * askDice stores the dice and face counts that countOutcomes and writeDiceLine use later, so it
 * has to run first.
 */
#include "volmera/equal_dice_program.h"

#include <array>

#include "frame/texts.h"
#include "report_format/report_format.h"

namespace dados {
namespace {

constexpr std::string_view kFacesQuestion = "\xA8Tipo de dado";

constexpr std::array kExampleDice = {ExampleLine{"\xA8Tipo de dado?", 6}};

constexpr ProgramTexts kTexts{
    .title = "VOLMERA v1",
    .description = "Se tiran y suman varios dados iguales, y se indica el % de obtener",
    .exampleRoll = "Para realizar la tirada 3d6-11:",
    .exampleDice = kExampleDice,
    .moduleName = "volmera ",
};

}  // namespace

const ProgramTexts& EqualDiceProgram::texts() const { return kTexts; }

void EqualDiceProgram::askDice(int16_t diceCount, DialogueIo& io) {
  diceCount_ = diceCount;
  // Asks again for 0 or a negative answer, which keeps the counter's requirement of at least one
  // face.
  do {
    faces_ = io.questions.askInteger(kFacesQuestion);
  } while (faces_ < 1);
}

SumTable EqualDiceProgram::countOutcomes() { return counter_.countEqualDice(diceCount_, faces_); }

// For three dice of six faces the pieces after the label are 3, d and 6.
void EqualDiceProgram::writeDiceLine(Printer& printer) const {
  printer.selectChannel(texts::kResultsChannel);
  printer.printText(report_format::kDiceLabel, Separator::kZone);
  printer.printNumber(diceCount_, Separator::kJoin);
  printer.printText("d", Separator::kJoin);
  printer.printNumber(faces_, Separator::kEnd);
}

}  // namespace dados
