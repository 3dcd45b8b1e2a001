#include "grafico/results_file.h"

#include <charconv>
#include <new>

#include "report_format/report_format.h"

namespace dados::grafico {
namespace {

using report_format::kDiceLabel;
using report_format::kRangeWord;
using report_format::kRule;
using report_format::kTableHeader;
using report_format::kTableRule;
constexpr char kOverflowMark = report_format::kOverflowMark;
constexpr char kEndOfFileMark = static_cast<char>(report_format::kEndOfFileMark);
constexpr size_t kLabelLength = report_format::kDieLabelLength;
// What an editor's "UTF-8 with BOM" puts at the start of the file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Put after the first kLongestLine bytes of a longer line, so that it matches no line of a block
// (it cannot be in a line otherwise: the file ends at it).
constexpr char kCutMark = kEndOfFileMark;

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> result;
  while (true) {
    text = trimmed(text);
    if (text.empty()) return result;
    const size_t end = text.find(' ');
    result.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return result;
    text.remove_prefix(end);
  }
}

// A whole number, the overflow mark allowed in front when `field` (a "#" field, not a number item).
std::optional<int64_t> integer(std::string_view text, bool field) {
  if (field && !text.empty() && text.front() == kOverflowMark) text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string dieLabel(int64_t answer) {
  std::string label = (answer < 0 ? "-d" : " d") + std::to_string(answer < 0 ? -answer : answer);
  label.resize(kLabelLength, ' ');
  return label;
}

std::string quoted(std::string_view text) { return "«" + std::string(text) + "»"; }

// A block starts at a rule followed by the "Dados:" line.
bool isBlockStart(LineWindow& lines, size_t at) {
  return lines.has(at + 1) && trimmed(lines.at(at)) == kRule &&
         lines.at(at + 1).starts_with(kDiceLabel);
}

// Thrown inside the reading of one block; caught at the block's level.
struct Damage {
  size_t line;  // index into the lines
  std::string reason;
};

class BlockReader {
 public:
  BlockReader(LineWindow& lines, size_t first) : lines_(lines), at_(first) {}

  // The roll of the block that starts here; leaves the reader after its last row.
  Roll read() {
    expectExact(kRule);
    const size_t diceLine = at_;
    const std::vector<std::string_view> dice = words(take().substr(kDiceLabel.size()));
    expectExact(kRule);
    Roll roll;
    if (dice.size() == 3 && dice[1] == "d") {
      const int64_t count = positive(dice[0], diceLine, "el número de dados");
      const int64_t faces = positive(dice[2], diceLine, "el número de caras");
      roll.terms.push_back(DiceTerm{count, faces, false});
      expectExact("");
      roll.constant = optionalConstant(report_format::kEqualDiceConstantLabel);
    } else if (dice.size() == 1) {
      const int64_t count = positive(dice[0], diceLine, "el número de dados");
      // Checked before the die lines are read, so that a huge N is named as such.
      if (count > kMaxListDice) {
        damage(diceLine, "una lista tiene como mucho " + std::to_string(kMaxListDice) + " dados");
      }
      expectExact("");
      for (int64_t i = 0; i < count; ++i) addDie(roll);
      expectExact("");
      roll.constant = optionalConstant(report_format::kDieListConstantLabel);
    } else {
      damage(diceLine, "la línea «Dados:» no dice «N d T» ni «N»");
    }
    if (const std::optional<std::string> error = rollLimitError(roll)) {
      damage(diceLine, "ninguno de los dos programas cuenta " + rollText(roll) + ": " + *error);
    }
    expectExact(kTableHeader);
    expectExact(kTableRule);
    readRows(roll);
    return roll;
  }

  size_t position() const { return at_; }

 private:
  [[noreturn]] void damage(size_t line, std::string reason) { throw Damage{line, reason}; }

  std::string_view take() {
    if (!lines_.has(at_)) damage(at_, "el bloque se acaba antes de tiempo");
    return lines_.at(at_++);
  }

  void expectExact(std::string_view text) {
    const size_t line = at_;
    if (trimmed(take()) != text) {
      damage(line,
             text.empty() ? "se esperaba una línea en blanco" : "se esperaba " + quoted(text));
    }
  }

  int64_t positive(std::string_view text, size_t line, const std::string& what) {
    const std::optional<int64_t> value = integer(text, false);
    if (!value || *value < 1) damage(line, what + " no es un número de 1 en adelante");
    return *value;
  }

  // The constant line and its blank line when they come here, else 0.
  int64_t optionalConstant(std::string_view label) {
    if (!lines_.has(at_) || !lines_.at(at_).starts_with(label)) return 0;
    const size_t line = at_;
    const std::optional<int64_t> value = integer(trimmed(take().substr(label.size())), false);
    if (!value) damage(line, "la constante no es un número");
    expectExact("");
    return *value;
  }

  // One die line: the faces come from its range, which the label (cut to 5) must agree with.
  void addDie(Roll& roll) {
    const size_t line = at_;
    const std::string_view text = take();
    const std::vector<std::string_view> range =
        words(text.substr(std::min(text.size(), kLabelLength)));
    const std::optional<int64_t> low = range.size() == 3 ? integer(range[0], true) : std::nullopt;
    const std::optional<int64_t> high = range.size() == 3 ? integer(range[2], true) : std::nullopt;
    if (!low || !high || range[1] != kRangeWord) {
      damage(line, "se esperaba la línea de un dado, «etiqueta  menor a mayor»");
    }
    int64_t answer = 0;
    if (*low == 1 && *high >= 1) answer = *high;
    if (*high == -1 && *low <= -1) answer = *low;
    if (answer == 0 || text.substr(0, kLabelLength) != dieLabel(answer)) {
      damage(line, "la etiqueta y las caras del dado no casan");
    }
    const DiceTerm die{1, answer < 0 ? -answer : answer, answer < 0};
    if (!roll.terms.empty() && roll.terms.back().faces == die.faces &&
        roll.terms.back().subtracted == die.subtracted) {
      ++roll.terms.back().count;
    } else {
      roll.terms.push_back(die);
    }
  }

  void readRows(const Roll& roll) {
    const int64_t first = lowestTotal(roll);
    const int64_t totals = totalsCount(roll);
    for (int64_t row = 0; row < totals; ++row) {
      const size_t line = at_;
      if (!lines_.has(at_) || trimmed(lines_.at(at_)).empty()) {
        damage(line, "faltan filas: " + rollText(roll) + " tiene " + std::to_string(totals) +
                         " totales y el bloque acaba en la fila " + std::to_string(row));
      }
      if (rowTotal(take()) != first + row) {
        damage(line, "se esperaba la fila del total " + std::to_string(first + row));
      }
    }
    if (lines_.has(at_) && !trimmed(lines_.at(at_)).empty() && !isBlockStart(lines_, at_)) {
      damage(at_, "hay más filas que totales tiene " + rollText(roll));
    }
  }

  // The total of a row "total | exact | at least", or nullopt when the line is not a row.
  static std::optional<int64_t> rowTotal(std::string_view text) {
    std::vector<std::string_view> fields;
    for (size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|')) {
      fields.push_back(trimmed(text.substr(0, bar)));
      text.remove_prefix(bar + 1);
    }
    fields.push_back(trimmed(text));
    if (fields.size() != 3) return std::nullopt;
    for (size_t i = 1; i < fields.size(); ++i) {
      const std::optional<int64_t> percent = integer(fields[i], true);
      if (!percent || *percent < 0) return std::nullopt;
    }
    return integer(fields[0], true);
  }

  LineWindow& lines_;
  size_t at_;
};

int lineNumber(size_t index) { return static_cast<int>(index) + 1; }

}  // namespace

bool LineWindow::has(size_t index) {
  while (index >= first_ + lines_.size()) {
    if (!readPiece()) return false;
  }
  return true;
}

void LineWindow::forgetBefore(size_t index) {
  while (first_ < index && !lines_.empty()) {
    lines_.pop_front();
    ++first_;
  }
}

bool LineWindow::readPiece() {
  if (ended_) return false;
  if (pieceAt_ == piece_.size()) {
    piece_ = read_();
    pieceAt_ = 0;
    if (piece_.empty()) {
      endFile();
      return true;
    }
  }
  // A byte is passed only once it is taken, so that after a failed allocation the piece goes on
  // where it stopped.
  for (; pieceAt_ < piece_.size(); ++pieceAt_) {
    const char c = piece_[pieceAt_];
    if (c == kEndOfFileMark) {
      endFile();
      return true;
    }
    const bool lineFeedOfCrLf = c == '\n' && afterCarriageReturn_;
    afterCarriageReturn_ = c == '\r';
    if (lineFeedOfCrLf) continue;
    if (c == '\n' || c == '\r') {
      endLine();
    } else if (partial_.size() < kLongestLine + kByteOrderMark.size()) {
      partial_ += c;
    } else {
      cut_ = true;
    }
  }
  return true;
}

void LineWindow::endFile() {
  // A last line without its end.
  if (!partial_.empty() || cut_) endLine();
  ended_ = true;
}

void LineWindow::endLine() {
  // Done to partial_ and then copied, so that a failed allocation leaves it to be ended again.
  if (first_ + lines_.size() == 0 && partial_.starts_with(kByteOrderMark)) {
    partial_.erase(0, kByteOrderMark.size());
  }
  if (cut_ || partial_.size() > kLongestLine) {
    partial_.resize(kLongestLine);
    partial_ += kCutMark;
  }
  lines_.push_back(partial_);
  partial_.clear();
  cut_ = false;
}

std::optional<ResultsBlock> ResultsReader::next() {
  try {
    std::optional<ResultsBlock> block = nextBlock();
    reading_ = false;
    return block;
  } catch (const std::bad_alloc&) {
    // Before a block was found, nothing is lost: once more (a second failure is the caller's).
    if (!reading_) return nextBlock();
    reading_ = false;
    // The lines kept are given up to free the memory; reading goes on at the next block start
    // after the last line read.
    ResultsBlock block{lineNumber(blockFirst_), std::nullopt, lineNumber(blockFirst_), "",
                       blockIsBlock_,           true};
    at_ = lines_.end();
    lines_.forgetBefore(at_);
    skipToBlockStart();
    return block;
  }
}

std::optional<ResultsBlock> ResultsReader::nextBlock() {
  while (lines_.has(at_) && trimmed(lines_.at(at_)).empty()) lines_.forgetBefore(++at_);
  if (!lines_.has(at_)) return std::nullopt;
  const bool blockStart = isBlockStart(lines_, at_);
  blockFirst_ = at_;
  blockIsBlock_ = blockStart;
  reading_ = true;
  const int first = lineNumber(at_);
  if (!blockStart) {
    ++at_;
    skipToBlockStart();
    return ResultsBlock{first, std::nullopt, first,
                        "no empieza un bloque: se esperaba una raya de 24 «-» y la línea «Dados:»",
                        false};
  }
  BlockReader reader(lines_, at_);
  try {
    const Roll roll = reader.read();
    at_ = reader.position();
    lines_.forgetBefore(at_);
    return ResultsBlock{first, roll, 0, ""};
  } catch (const Damage& damage) {
    // The next block may start inside this one, where the damage was seen.
    ++at_;
    skipToBlockStart();
    return ResultsBlock{first, std::nullopt, lineNumber(damage.line), damage.reason};
  }
}

void ResultsReader::skipToBlockStart() {
  while (lines_.has(at_) && !isBlockStart(lines_, at_)) lines_.forgetBefore(++at_);
}

std::vector<ResultsBlock> readResultsFile(std::string_view text, size_t pieceSize) {
  ResultsReader reader([&text, pieceSize] {
    const std::string_view piece = text.substr(0, pieceSize);
    text.remove_prefix(piece.size());
    return piece;
  });
  std::vector<ResultsBlock> blocks;
  while (std::optional<ResultsBlock> block = reader.next()) blocks.push_back(std::move(*block));
  return blocks;
}

}  // namespace dados::grafico
