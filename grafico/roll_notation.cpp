#include "grafico/roll_notation.h"

#include "grafico/utf8_text.h"

namespace dados::grafico {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c, char lower) { return c == lower || c == lower - 'a' + 'A'; }
bool isDieMark(char c) { return isLetter(c, 'd'); }

// A cursor over the roll's text.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool atEnd() const { return at_ >= text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[at_]; }
  // The whole character here, as a message quotes it. REQUIRES: !atEnd().
  std::string shownCharacter() const { return shownCharacterAt(text_, at_); }
  void skip() { ++at_; }
  size_t at() const { return at_; }
  size_t column() const { return at_ + 1; }
  std::string_view since(size_t start) const { return text_.substr(start, at_ - start); }

  // The number whose digits start here; sets `error` when it is too large.
  int64_t number(std::string& error) {
    const size_t start = at_;
    int64_t value = 0;
    while (!atEnd() && isDigit(peek())) {
      if (value <= kMaxNotationNumber) value = value * 10 + (peek() - '0');
      skip();
    }
    if (value > kMaxNotationNumber) {
      error = "el número " + std::string(since(start)) + " es demasiado grande";
    }
    return value;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

std::string unexpected(const Scanner& scanner) {
  return "no se esperaba «" + scanner.shownCharacter() + "» en la posición " +
         std::to_string(scanner.column());
}

std::string quotedTerm(std::string_view term) { return "«" + std::string(term) + "»"; }

// Reads the rule after "NdT", if any, into `term`; the error when it is malformed or cannot
// apply. `start` is where the term's text begins.
std::string readRule(Scanner& scanner, size_t start, DiceTerm& term) {
  const char mark = scanner.peek();
  if (mark == '!') {
    scanner.skip();
    if (scanner.peek() == '!') {
      return quotedTerm(std::string(scanner.since(start)) + "!") +
             ": un dado que explota lleva un solo «!»";
    }
    if (term.faces < 2) {
      return quotedTerm(scanner.since(start)) +
             " explotaría sin fin: un dado que explota necesita al menos dos caras";
    }
    term.rule = DiceRule::kExploding;
    return "";
  }
  const bool keep = isLetter(mark, 'k');
  const bool pool = mark == '>' || mark == '<';
  if (!keep && !isDieMark(mark) && !pool) return "";
  const size_t markColumn = scanner.column();
  scanner.skip();
  bool highest = keep;
  if (pool) {
    if (scanner.peek() != '=') {
      return "tras «" + std::string(1, mark) + "» se espera «=» en la posición " +
             std::to_string(scanner.column()) + " (10d10>=7 cuenta los dados de 7 o más)";
    }
    scanner.skip();
  } else if (isLetter(scanner.peek(), 'h') || isLetter(scanner.peek(), 'l')) {
    highest = isLetter(scanner.peek(), 'h');
    scanner.skip();
  }
  if (!isDigit(scanner.peek())) {
    const std::string what = pool   ? "el objetivo"
                             : keep ? "cuántos dados se guardan"
                                    : "cuántos dados se quitan";
    return "falta " + what + " tras " + quotedTerm(scanner.since(start)) + " (posición " +
           std::to_string(markColumn) + ")";
  }
  std::string error;
  term.parameter = scanner.number(error);
  if (!error.empty()) return error;
  const std::string written = quotedTerm(scanner.since(start));
  if (pool) {
    if (term.parameter < 1 || term.parameter > term.faces) {
      return written + ": el objetivo " + std::to_string(term.parameter) + " no está entre 1 y " +
             std::to_string(term.faces) + ", las caras del dado";
    }
    term.rule = mark == '>' ? DiceRule::kAtLeast : DiceRule::kAtMost;
  } else if (keep) {
    if (term.parameter < 1) return written + " no guarda ningún dado";
    if (term.parameter > term.count) {
      return written + " guarda " + std::to_string(term.parameter) + " dados, pero sólo se tiran " +
             std::to_string(term.count);
    }
    term.rule = highest ? DiceRule::kKeepHighest : DiceRule::kKeepLowest;
  } else {
    if (term.parameter >= term.count) {
      return written + (term.count == 1
                            ? " quita el único dado que se tira"
                            : " quita los " + std::to_string(term.count) + " dados que se tiran");
    }
    term.rule = highest ? DiceRule::kDropHighest : DiceRule::kDropLowest;
  }
  return "";
}

}  // namespace

RollParse parseRoll(std::string_view text) {
  if (text.empty()) return {std::nullopt, "la tirada está vacía"};
  Scanner scanner(text);
  Roll roll;
  std::string error;
  bool subtracted = false;
  if (scanner.peek() == '+' || scanner.peek() == '-') {
    subtracted = scanner.peek() == '-';
    scanner.skip();
  }
  while (true) {
    if (scanner.atEnd()) {
      return {std::nullopt, "falta un término al final (un dado como d6 o un número)"};
    }
    if (!isDigit(scanner.peek()) && !isDieMark(scanner.peek())) {
      return {std::nullopt, unexpected(scanner)};
    }
    const size_t start = scanner.at();
    const bool leadingNumber = isDigit(scanner.peek());
    const int64_t first = leadingNumber ? scanner.number(error) : 1;
    if (!error.empty()) return {std::nullopt, error};
    if (isDieMark(scanner.peek())) {
      scanner.skip();
      if (!isDigit(scanner.peek())) {
        return {std::nullopt, "falta el número de caras tras la «d» de la posición " +
                                  std::to_string(scanner.column() - 1)};
      }
      const int64_t faces = scanner.number(error);
      if (!error.empty()) return {std::nullopt, error};
      if (first < 1) return {std::nullopt, "hace falta al menos un dado en cada término «NdT»"};
      if (faces < 1) return {std::nullopt, "un dado necesita al menos una cara"};
      DiceTerm term{first, faces, subtracted};
      error = readRule(scanner, start, term);
      if (!error.empty()) return {std::nullopt, error};
      roll.terms.push_back(term);
    } else {
      roll.constant += subtracted ? -first : first;
    }
    if (scanner.atEnd()) break;
    if (scanner.peek() != '+' && scanner.peek() != '-') return {std::nullopt, unexpected(scanner)};
    subtracted = scanner.peek() == '-';
    scanner.skip();
  }
  return {roll, ""};
}

}  // namespace dados::grafico
