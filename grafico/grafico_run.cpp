#include "grafico/grafico_run.h"

#include <algorithm>
#include <new>
#include <optional>

#include "grafico/command_line.h"
#include "grafico/comparison_chart.h"
#include "grafico/comparison_svg.h"
#include "grafico/comparison_table.h"
#include "grafico/distribution.h"
#include "grafico/plain_table.h"
#include "grafico/results_file.h"
#include "grafico/roll_notation.h"
#include "grafico/svg_chart.h"
#include "grafico/terminal_chart.h"
#include "grafico/texts.h"

namespace dados::grafico {
namespace {

// A name that can only be a file's: a roll has neither of these.
bool looksLikeFileName(const std::string& text) {
  return text.find_first_of("./") != std::string::npos;
}

class Run {
 public:
  Run(System& system, const TerminalInfo& terminal, const Options& options, CountRoll count)
      : system_(system), terminal_(terminal), options_(options), count_(count) {}

  int status() const { return status_; }

  void fail(const std::string& message, int status) {
    system_.writeError(std::string(texts::kProgram) + ": " + message + "\n");
    status_ = std::max(status_, status);
  }

  void showRoll(const Roll& roll) {
    if (const std::optional<std::string> error = rollLimitError(roll)) {
      fail(texts::rollNotCounted(rollText(roll), *error), kStatusFailed);
      return;
    }
    show(rollText(roll), roll, 1, 1);
  }

  // Several rolls, compared; nothing is shown when one of them cannot be counted.
  void compareRolls(const std::vector<std::string>& texts) {
    std::vector<ShownRoll> rolls;
    for (const std::string& text : texts) {
      const RollParse parse = parseRoll(text);
      if (!parse.roll) {
        fail(texts::notARoll(text, parse.error), kStatusFailed);
        return;
      }
      if (const std::optional<std::string> error = rollLimitError(*parse.roll)) {
        fail(texts::rollNotCounted(rollText(*parse.roll), *error), kStatusFailed);
        return;
      }
      std::optional<Distribution> distribution = countOrFail(*parse.roll);
      if (!distribution) return;
      const RollSummary summary = summarize(*parse.roll, *distribution);
      rolls.push_back(ShownRoll{rollText(*parse.roll), std::move(*distribution), summary});
    }
    if (options_.svgPath) {
      writeSvg(*options_.svgPath, comparisonSvg(rolls, options_.view));
      return;
    }
    std::string text;
    if (terminal_.isTerminal || options_.chart) {
      for (const std::string& line : comparisonChart(rolls, chartFrame())) text += line + "\n";
    } else {
      text = comparisonTable(rolls);
    }
    system_.writeOut(text);
  }

  void showFile(const std::string& path) {
    const bool standardInput = path == texts::kStandardInput;
    const ReadResult read = standardInput ? system_.readStandardInput() : system_.readFile(path);
    const std::string name =
        standardInput ? std::string(texts::kStandardInputName) : texts::quoted(path);
    if (read.error != FileError::kNone) {
      fail(texts::cannotRead(name, texts::fileErrorText(read.error)), kStatusFailed);
      return;
    }
    const std::vector<ResultsBlock> blocks = readResultsFile(read.bytes);
    if (!standardInput) resultsPath_ = path;
    if (blocks.empty()) fail(texts::noBlocks(name), kStatusDone);
    const int count = static_cast<int>(blocks.size());
    for (int number = 1; number <= count; ++number) {
      const ResultsBlock& block = blocks[static_cast<size_t>(number) - 1];
      if (!block.roll) {
        fail(texts::skippedBlock(name, block.damagedLine, block.firstLine, block.damage),
             kStatusSkipped);
        continue;
      }
      show(texts::blockTitle(rollText(*block.roll), block.firstLine), *block.roll, number, count);
    }
  }

 private:
  // Block `number` of `count` (numbering the SVG files when there are several).
  std::optional<Distribution> countOrFail(const Roll& roll) {
    try {
      return count_(roll);
    } catch (const std::bad_alloc&) {
      fail(texts::noMemory(rollText(roll)), kStatusFailed);
      return std::nullopt;
    }
  }

  // Not on a screen (--grafico into a pipe or a file), the chart is as long as it needs.
  ChartFrame chartFrame() const {
    return ChartFrame{terminal_.width, terminal_.isTerminal ? terminal_.height : kUnlimitedHeight,
                      options_.ascii ? Charset::kAscii : terminal_.charset, options_.view};
  }

  void writeSvg(const std::string& path, const std::string& svg) {
    if (resultsPath_ && system_.sameFile(path, *resultsPath_)) {
      fail(texts::notOverwritten(path), kStatusFailed);
      return;
    }
    const FileError error = system_.writeFile(path, svg);
    if (error != FileError::kNone) {
      fail(texts::cannotWrite(path, texts::fileErrorText(error)), kStatusFailed);
    }
  }

  void show(const std::string& title, const Roll& roll, int number, int count) {
    const std::optional<Distribution> distribution = countOrFail(roll);
    if (!distribution) return;
    const RollSummary summary = summarize(roll, *distribution);
    if (options_.svgPath) {
      writeSvg(numberedSvgPath(*options_.svgPath, number, count),
               svgChart(title, *distribution, summary, options_.view));
      return;
    }
    std::string text = shownAny_ ? "\n" : "";
    shownAny_ = true;
    if (terminal_.isTerminal || options_.chart) {
      for (const std::string& line : terminalChart(title, *distribution, summary, chartFrame())) {
        text += line + "\n";
      }
    } else {
      text += plainTable(rollText(roll), *distribution);
    }
    system_.writeOut(text);
  }

  System& system_;
  const TerminalInfo& terminal_;
  const Options& options_;
  CountRoll count_;
  int status_ = kStatusDone;
  bool shownAny_ = false;
  std::optional<std::string> resultsPath_;  // the file being read, which is never written
};

}  // namespace

int runGrafico(const std::vector<std::string>& args, System& system, const TerminalInfo& terminal,
               CountRoll count) {
  const CommandLine line = parseCommandLine(args);
  Run run(system, terminal, line.options, count);
  if (!line.error.empty()) {
    run.fail(line.error, kStatusFailed);
    system.writeError(texts::kTryHelp);
    return run.status();
  }
  if (line.options.help) {
    system.writeOut(texts::kHelp);
    return kStatusDone;
  }
  if (line.options.version) {
    system.writeOut(texts::versionLine());
    return kStatusDone;
  }
  if (!line.options.comparedRolls.empty()) {
    std::vector<std::string> rolls{*line.options.argument};
    for (const std::string& roll : line.options.comparedRolls) rolls.push_back(roll);
    run.compareRolls(rolls);
    return run.status();
  }
  const std::string argument = line.options.argument.value_or(std::string(texts::kDefaultFile));
  if (argument == texts::kStandardInput || system.exists(argument)) {
    run.showFile(argument);
    return run.status();
  }
  const RollParse parse = parseRoll(argument);
  if (parse.roll) {
    run.showRoll(*parse.roll);
  } else if (looksLikeFileName(argument)) {
    run.showFile(argument);
  } else {
    run.fail(texts::neitherFileNorRoll(argument, parse.error), kStatusFailed);
  }
  return run.status();
}

}  // namespace dados::grafico
