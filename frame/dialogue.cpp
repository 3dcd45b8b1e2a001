/*
 * Prints the opening screen and runs the rounds of questions, all output going through the
 * Printer; what differs between programs comes from ProgramTexts and DiceProgram. A round asks for
 * the number of dice, lets the program ask about them, counts the outcomes, asks for the constant
 * and writes one report block. The table lives for one round only, so nothing here carries over to
 * the next.
 */
#include "frame/dialogue.h"

#include "frame/report_block.h"
#include "frame/texts.h"

namespace dados {
namespace {

// Shown in the example on the opening screen only; they take no part in a calculation.
constexpr int16_t kExampleDiceCount = 3;
constexpr int16_t kExampleConstant = -11;

void printLine(Printer& printer, std::string_view text) {
  printer.printText(text, Separator::kEnd);
}

// An example question in its zone, its value starting at column 29.
void printExample(Printer& printer, std::string_view question, int16_t value) {
  printer.printText(question, Separator::kZone);
  printer.printNumber(value, Separator::kEnd);
}

}  // namespace

void printBlankLine(Printer& printer) { printLine(printer, ""); }

void showOpeningScreen(const ProgramTexts& texts, Printer& printer) {
  printer.clearScreen();
  printLine(printer, texts.title);
  printBlankLine(printer);
  printLine(printer, texts::kCreditLine);
  printBlankLine(printer);
  printLine(printer, texts.description);
  printLine(printer, texts::kDescriptionLine2);
  printBlankLine(printer);
  printLine(printer, texts::kExampleHeading);
  printLine(printer, texts.exampleRoll);
  // The empty item moves the value from the second zone to the third.
  printer.printText(texts::kExampleDiceCount, Separator::kZone);
  printer.printText("", Separator::kZone);
  printer.printNumber(kExampleDiceCount, Separator::kEnd);
  for (const ExampleLine& line : texts.exampleDice)
    printExample(printer, line.question, line.value);
  printExample(printer, texts::kExampleConstant, kExampleConstant);
  printBlankLine(printer);
  printLine(printer, texts::kInstructions);
  printer.printText(texts::kInstructionsFile, Separator::kJoin);
  printer.printText(texts::kResultsFileName, Separator::kEnd);
  printBlankLine(printer);
  printLine(printer, texts::kSeparatorLine);
}

void runDialogueLoop(DiceProgram& program, DialogueIo& io) {
  Printer& printer = io.printer;
  for (;;) {
    printBlankLine(printer);
    const int16_t diceCount = io.questions.askInteger(texts::kDiceCountQuestion);
    // Zero and negative numbers leave the loop before the program is asked anything, so askDice
    // gets a count of at least 1.
    if (diceCount < 1) return;
    program.askDice(diceCount, io);
    printBlankLine(printer);
    printLine(printer, texts::kProcessing);
    printer.console().flush();  // shown while the counting runs
    // countOutcomes is handed neither the count nor the answers; those went to the same program
    // object through askDice, which therefore has to come first.
    const SumTable table = program.countOutcomes();
    printBlankLine(printer);
    // The table is already complete here: the constant goes beside it to writeReportBlock and has
    // no part in the counting.
    const int16_t constant = io.questions.askInteger(texts::kConstantQuestion);
    printBlankLine(printer);
    writeReportBlock(printer, program, constant, table);
    printLine(printer, texts::kResultsAppended);
    printBlankLine(printer);
  }
}

}  // namespace dados
