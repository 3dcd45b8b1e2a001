// The dialogue frame shared by both programs: the opening screen and the loop of calculations.
//
// Each pass asks the number of dice (fewer than 1 leaves the loop), lets the program ask its dice
// and count, asks the constant and appends the report block. Everything goes to the console except
// the report block, which goes to the results channel.
#pragma once

#include "frame/dice_program.h"

namespace dados {

// Clears the screen and prints the banner, the description, the example and the instructions.
void showOpeningScreen(const ProgramTexts& texts, Printer& printer);

// Runs calculations until the number of dice is below 1.
void runDialogueLoop(DiceProgram& program, DialogueIo& io);

// An empty line on the console.
void printBlankLine(Printer& printer);

}  // namespace dados
