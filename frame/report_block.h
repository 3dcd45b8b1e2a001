// The report block of one calculation, appended to the results channel.
//
// Two rules around the program's "Dados:" line, the program's die lines, the constant line when K
// is not 0, the header, one row per raw sum s ("#### | ### | ###": K + s, the exact and the
// at-least percentage) and two empty lines. The block reaches the file whole when it is finished,
// before writeReportBlock returns (its failures are reported then), or not at all.
#pragma once

#include <cstdint>

#include "frame/dice_program.h"
#include "frame/sum_table.h"
#include "print/print_statement.h"

namespace dados {

// REQUIRES: `table` has its total filled.
void writeReportBlock(Printer& printer, const DiceProgram& program, int16_t constant,
                      const SumTable& table);

}  // namespace dados
