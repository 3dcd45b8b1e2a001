// What differs between the two programs, and only that.
//
// The dialogue, the report block and the start and closing sequence are shared; a DiceProgram
// supplies the points where the equal-dice and the mixed-dice program differ:
//
//   point                 equal dice                          mixed dice
//   title, description,   "VOLMERA v1", "... dados iguales",  "TESQUIN v1", "... varios dados,",
//   example roll/lines    3d6-11: N, T, constant              2d10-d6-11: N, three dice, constant
//   after the N answer    the T question follows directly     a blank line, then the die questions
//   dice questions        T, asked again while T < 1          one per die, asked again while 0
//   tables                faces, factorials (kept for         dice (before the die questions),
//                         the run), sumTable                  sumTable
//   report block          "Dados:" N d T; "Constante:"        "Dados:" N; die lines;
//                                                             "Constante a sumar:"
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/question.h"
#include "frame/sum_table.h"
#include "print/print_statement.h"

namespace dados {

// One example line of the opening screen: its question text and value.
struct ExampleLine {
  std::string_view question;
  int16_t value;
};

struct ProgramTexts {
  std::string_view title;
  std::string_view description;  // the first description line
  std::string_view exampleRoll;
  std::span<const ExampleLine> exampleDice;  // between the N line and the constant line
  std::string_view moduleName;               // 8 bytes, for fatal reports
};

// The dialogue's questions and print statements, as the programs' own steps use them.
struct DialogueIo {
  Printer& printer;
  Questions& questions;
};

class DiceProgram {
 public:
  virtual ~DiceProgram() = default;

  virtual const ProgramTexts& texts() const = 0;

  // Everything after the N answer up to the blank line before "Procesando tiradas...".
  virtual void askDice(int16_t diceCount, DialogueIo& io) = 0;

  // After "Procesando tiradas...": creates the calculation's tables and counts every outcome; the
  // result has its total filled.
  virtual SumTable countOutcomes() = 0;

  // Report line 2, the "Dados:" statement, on the results channel.
  virtual void writeDiceLine(Printer& printer) const = 0;
  // The report lines between the second rule and the constant (none for equal dice).
  virtual void writeDieLines(Printer& printer) const = 0;
  // The label of the constant line of the report.
  virtual std::string_view constantLabel() const = 0;
};

}  // namespace dados
