#include "grafico/grafico_run.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "grafico/command_line.h"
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

// Rolls whose counts take more than this many bytes are counted apart (System::runApart), so
// that running out of memory ends only their count; counting apart costs a process, which
// smaller rolls are not worth.
constexpr double kApartCountBytes = 1 << 20;

// About how many bytes the counts of `roll` take: its totals times the size of the largest count.
double countBytes(const Roll& roll) {
  constexpr double kBitsPerByte = 8;
  double bits = 0;  // of the number of outcomes, the largest count
  for (const DiceTerm& term : roll.terms) {
    bits += static_cast<double>(term.count) * std::log2(static_cast<double>(term.faces));
  }
  return static_cast<double>(totalsCount(roll)) * (bits / kBitsPerByte + sizeof(Count));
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

  // Writes to standard output; when that fails, says so and stops the run.
  void writeOut(std::string_view bytes) {
    if (stopped_) return;
    const FileError error = system_.writeOut(bytes);
    if (error == FileError::kNone) return;
    fail(texts::cannotWriteOut(texts::fileErrorText(error)), kStatusFailed);
    stopped_ = true;
  }

  void showRoll(const Roll& roll) {
    if (const std::optional<std::string> error = rollLimitError(roll)) {
      fail(texts::rollNotCounted(rollText(roll), *error), kStatusFailed);
      return;
    }
    blocks_ = 1;
    show(rollText(roll), roll, texts::noMemory(rollText(roll)));
    writePendingSvg();
  }

  void showFile(const std::string& path) {
    const bool standardInput = path == texts::kStandardInput;
    const OpenResult opened = standardInput ? system_.openStandardInput() : system_.openFile(path);
    const std::string name =
        standardInput ? std::string(texts::kStandardInputName) : texts::quoted(path);
    if (opened.error != FileError::kNone) {
      fail(texts::cannotRead(name, texts::fileErrorText(opened.error)), kStatusFailed);
      return;
    }
    InputFile& file = *opened.file;
    input_ = file.identity();
    ResultsReader reader([&file] { return file.read(); });
    bool anyBlock = false;
    while (!stopped_) {
      std::optional<ResultsBlock> block;
      try {
        block = reader.next();
      } catch (const std::bad_alloc&) {
        fail(texts::noMemoryToRead(name), kStatusFailed);
        writePendingSvg();  // the picture of the block before is whole
        return;
      }
      // A block cut short by a failed read is not damaged: the failure is said below.
      if (!block || (!block->roll && file.error() != FileError::kNone)) break;
      anyBlock = true;
      if (block->isBlock) countBlock();
      if (block->outOfMemory) {
        fail(texts::noMemoryToReadBlock(name, block->firstLine), kStatusFailed);
      } else if (!block->roll) {
        fail(texts::skippedBlock(name, block->damagedLine, block->firstLine, block->damage),
             kStatusSkipped);
      } else {
        const std::string roll = rollText(*block->roll);
        show(texts::blockTitle(roll, block->firstLine), *block->roll,
             texts::noMemoryForBlock(name, block->firstLine, roll));
      }
    }
    if (file.error() != FileError::kNone) {
      fail(texts::cannotRead(name, texts::fileErrorText(file.error())), kStatusFailed);
    } else if (!anyBlock) {
      fail(texts::noBlocks(name), kStatusDone);
    }
    writePendingSvg();
  }

 private:
  // One more of the file's blocks: from the second on, the pictures are numbered.
  void countBlock() {
    ++blocks_;
    if (blocks_ == 2 && pendingSvg_) {
      writeSvg(numberedSvgPath(*options_.svgPath, 1, blocks_), *pendingSvg_);
      pendingSvg_.reset();
    }
  }

  // The roll's chart, written out; `noMemory` says that there was no memory for it.
  void show(const std::string& title, const Roll& roll, const std::string& noMemory) {
    const auto render = [&]() -> std::string {
      const Distribution distribution = count_(roll);
      const RollSummary summary = summarize(roll, distribution);
      if (options_.svgPath) return svgChart(title, distribution, summary, options_.view);
      if (!terminal_.isTerminal && !options_.chart) return plainTable(rollText(roll), distribution);
      // Not on a screen (--grafico into a pipe or a file), the chart is as long as it needs.
      const ChartFrame frame{terminal_.width,
                             terminal_.isTerminal ? terminal_.height : kUnlimitedHeight,
                             options_.ascii ? Charset::kAscii : terminal_.charset, options_.view};
      std::string text;
      for (const std::string& line : terminalChart(title, distribution, summary, frame)) {
        text += line + "\n";
      }
      return text;
    };
    std::optional<std::string> bytes;
    try {
      system_.setLastWords(std::string(texts::kProgram) + ": " + noMemory + "\n");
      bytes = countBytes(roll) > kApartCountBytes ? system_.runApart(render) : render();
      system_.setLastWords(texts::kNoMemoryAtAll);
    } catch (const std::bad_alloc&) {
    }
    if (!bytes) {
      fail(noMemory, kStatusFailed);
      return;
    }
    if (options_.svgPath) {
      // The first picture waits until it is known whether it is the only one.
      if (blocks_ == 1) {
        pendingSvg_ = std::move(bytes);
      } else {
        writeSvg(numberedSvgPath(*options_.svgPath, blocks_, blocks_), *bytes);
      }
      return;
    }
    if (shownAny_) writeOut("\n");
    shownAny_ = true;
    writeOut(*bytes);
  }

  void writeSvg(const std::string& path, std::string_view bytes) {
    if (input_ && system_.identity(path) == input_) {
      fail(texts::notOverwritten(path), kStatusFailed);
      return;
    }
    const FileError error = system_.writeFile(path, bytes);
    if (error != FileError::kNone) {
      fail(texts::cannotWrite(path, texts::fileErrorText(error)), kStatusFailed);
    }
  }

  // The only picture, under the name given.
  void writePendingSvg() {
    if (pendingSvg_) writeSvg(*options_.svgPath, *pendingSvg_);
    pendingSvg_.reset();
  }

  System& system_;
  const TerminalInfo& terminal_;
  const Options& options_;
  CountRoll count_;
  int status_ = kStatusDone;
  bool stopped_ = false;  // standard output failed
  bool shownAny_ = false;
  int blocks_ = 0;  // of the file, so far (text between blocks is none)
  std::optional<std::string> pendingSvg_;
  std::optional<FileIdentity> input_;  // the file being read, which is never written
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
    run.writeOut(texts::kHelp);
    return run.status();
  }
  if (line.options.version) {
    run.writeOut(texts::versionLine());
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
