/*
 * Turns dice notation into a Roll in one pass from left to right, without backing up. After an
 * optional leading sign, parseRoll alternates between a term and the sign that introduces the next
 * one, and returns at the first problem with a message and no roll. A Scanner local to each call
 * holds the position, so calls share no state.
 */
#include "grafico/roll_notation.h"

#include "grafico/utf8_text.h"

namespace dados::grafico {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isDieMark(char c) { return c == 'd' || c == 'D'; }

// A cursor over the roll's text.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool atEnd() const { return at_ >= text_.size(); }
  // The '\0' at the end is neither a digit, a die mark nor a sign, so callers can test the next
  // character without checking atEnd() first.
  char peek() const { return atEnd() ? '\0' : text_[at_]; }
  // The whole character here, as a message quotes it. REQUIRES: !atEnd().
  std::string shownCharacter() const { return shownCharacterAt(text_, at_); }
  void skip() { ++at_; }
  // Counts bytes from 1. Only ASCII is ever skipped, so this is also the character's position in
  // what the user typed.
  size_t column() const { return at_ + 1; }

  // The number whose digits start here; sets `error` when it is too large.
  int64_t number(std::string& error) {
    const size_t start = at_;
    int64_t value = 0;
    while (!atEnd() && isDigit(peek())) {
      // Stops growing once past the limit, so at most ten digits are gathered and int64_t cannot
      // overflow; the remaining digits are still skipped so that the message quotes the whole
      // number.
      if (value <= kMaxNotationNumber) value = value * 10 + (peek() - '0');
      skip();
    }
    if (value > kMaxNotationNumber) {
      error = "el número " + std::string(text_.substr(start, at_ - start)) + " es demasiado grande";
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
    const bool leadingNumber = isDigit(scanner.peek());
    const int64_t first = leadingNumber ? scanner.number(error) : 1;
    if (!error.empty()) return {std::nullopt, error};
    if (isDieMark(scanner.peek())) {
      scanner.skip();
      if (!isDigit(scanner.peek())) {
        // The cursor is already past the die mark, hence the - 1: "3d" stops at column 3 and
        // reports 2.
        return {std::nullopt, "falta el número de caras tras la «d» de la posición " +
                                  std::to_string(scanner.column() - 1)};
      }
      const int64_t faces = scanner.number(error);
      if (!error.empty()) return {std::nullopt, error};
      if (first < 1) return {std::nullopt, "hace falta al menos un dado en cada término «NdT»"};
      if (faces < 1) return {std::nullopt, "un dado necesita al menos una cara"};
      roll.terms.push_back(DiceTerm{first, faces, subtracted});
    } else {
      roll.constant += subtracted ? -first : first;
    }
    if (scanner.atEnd()) break;
    // A number with no die mark has already been taken as a constant, so "2x6" fails here, at the
    // "x".
    if (scanner.peek() != '+' && scanner.peek() != '-') return {std::nullopt, unexpected(scanner)};
    subtracted = scanner.peek() == '-';
    scanner.skip();
  }
  return {roll, ""};
}

}  // namespace dados::grafico
