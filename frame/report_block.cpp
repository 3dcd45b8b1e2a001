/*
 * Prints one calculation's report through the printer, between beginBlock and endBlock. The
 * program supplies its own dice and die lines, and a SumRows walk over the table supplies one row
 * per raw sum.
 */
#include "frame/report_block.h"

#include "frame/texts.h"
#include "report_format/report_format.h"

namespace dados {
namespace {

void writeLine(Printer& printer, std::string_view text) {
  printer.selectChannel(texts::kResultsChannel);
  printer.printText(text, Separator::kEnd);
}

}  // namespace

void writeReportBlock(Printer& printer, const DiceProgram& program, int16_t constant,
                      const SumTable& table) {
  printer.beginBlock(texts::kResultsChannel);
  writeLine(printer, report_format::kRule);
  program.writeDiceLine(printer);
  writeLine(printer, report_format::kRule);
  program.writeDieLines(printer);
  if (constant != 0) {
    writeLine(printer, "");
    // Label and number share one line, so only the number carries the end separator.
    printer.selectChannel(texts::kResultsChannel);
    printer.printText(program.constantLabel(), Separator::kZone);
    printer.printNumber(constant, Separator::kEnd);
  }
  writeLine(printer, "");
  writeLine(printer, report_format::kTableHeader);
  writeLine(printer, report_format::kTableRule);
  for (SumRows rows(table); !rows.atEnd(); rows.next()) {
    const RowPercentages row = rows.percentages();
    printer.selectChannel(texts::kResultsChannel);
    printer.beginTemplate(report_format::kRowTemplate);
    // The table holds raw sums, so the constant is added here: with -3, raw sum 5 prints as 2.
    printer.printNumber(int64_t{constant} + rows.sum(), Separator::kJoin);
    printer.printDouble(row.exact, Separator::kJoin);
    printer.printDouble(row.atLeast, Separator::kEnd);
  }
  writeLine(printer, "");
  writeLine(printer, "");
  printer.endBlock(texts::kResultsChannel);
}

}  // namespace dados
