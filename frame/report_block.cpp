#include "frame/report_block.h"

#include "frame/texts.h"

namespace dados {
namespace {

void writeLine(Printer& printer, std::string_view text) {
  printer.selectChannel(texts::kResultsChannel);
  printer.printText(text, Separator::kEnd);
}

}  // namespace

void writeReportBlock(Printer& printer, const DiceProgram& program, int16_t constant,
                      const SumTable& table) {
  const std::string rule = repeatChar(kRuleLength, "-");
  writeLine(printer, rule);
  program.writeDiceLine(printer);
  writeLine(printer, rule);
  program.writeDieLines(printer);
  if (constant != 0) {
    writeLine(printer, "");
    printer.selectChannel(texts::kResultsChannel);
    printer.printText(program.constantLabel(), Separator::kZone);
    printer.printNumber(constant, Separator::kEnd);
  }
  writeLine(printer, "");
  writeLine(printer, kTableHeader);
  writeLine(printer, kTableRule);
  for (int sum = table.lo(); sum <= table.hi(); ++sum) {
    const RowPercentages row = rowPercentages(table, sum);
    printer.selectChannel(texts::kResultsChannel);
    printer.beginTemplate(kRowTemplate);
    printer.printNumber(int64_t{constant} + sum, Separator::kJoin);
    printer.printDouble(row.exact, Separator::kJoin);
    printer.printDouble(row.atLeast, Separator::kEnd);
  }
  writeLine(printer, "");
  writeLine(printer, "");
}

}  // namespace dados
