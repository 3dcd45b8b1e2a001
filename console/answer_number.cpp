#include "console/answer_number.h"

#include <cstddef>
#include <limits>
#include <optional>

namespace dados {
namespace {

constexpr char kBlank = ' ';
constexpr char kRadixPrefix = '&';
constexpr char kDecimalPoint = '.';

constexpr int kSignificantDigits = 19;
// The exponent is counted no further: any number that large is already far out of range, and the
// cap keeps the sum with the digit count inside int.
constexpr int kExponentCap = 1'000'000;
// A number of this many integer digits or more is at least 10^5, beyond every 16-bit value.
constexpr int kIntegerDigitsBeyond16Bit = 6;
constexpr int kCurrencyScaleDigits = 4;

constexpr uint64_t kMax32BitDigits = 0xFFFF'FFFFu;
constexpr uint64_t kMax16BitReading = 0xFFFFu;
constexpr uint64_t kTwoTo31 = uint64_t{1} << 31;
constexpr uint64_t kTwoTo63 = uint64_t{1} << 63;

enum class TypeChar { kNone, kInteger, kLong, kSingle, kDouble, kCurrency };

std::optional<TypeChar> typeCharFor(char c) {
  switch (c) {
    case '%':
      return TypeChar::kInteger;
    case '&':
      return TypeChar::kLong;
    case '!':
      return TypeChar::kSingle;
    case '#':
      return TypeChar::kDouble;
    case '@':
      return TypeChar::kCurrency;
    default:
      return std::nullopt;
  }
}

// The value of `c` as a digit of `radix` (8, 10 or 16), or -1.
int digitValue(char c, int radix) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  }
  return value < radix ? value : -1;
}

bool isSign(char c) { return c == '+' || c == '-'; }
bool isExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
bool isHexLetter(char c) { return c == 'H' || c == 'h'; }
bool isOctalLetter(char c) { return c == 'O' || c == 'o'; }

// Walks over the answer; past the end it shows the character of code 0, which no rule accepts.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  void advance() { ++pos_; }
  void skipBlanks() {
    while (!atEnd() && text_[pos_] == kBlank) ++pos_;
  }
  // Takes a type character if one stands here.
  TypeChar takeTypeChar() {
    std::optional<TypeChar> type = typeCharFor(peek());
    if (!type) return TypeChar::kNone;
    advance();
    return *type;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

struct RadixNumber {
  bool negative = false;
  bool beyond32Bits = false;
  uint64_t digits = 0;  // the unsigned value of the digits, at most kMax32BitDigits
};

// A decimal number as ±significand × 10^exponent, with the significand holding the first 19
// significant digits.
struct DecimalNumber {
  bool negative = false;
  bool hasDigits = false;  // digits before the exponent
  bool hasPoint = false;
  bool hasExponent = false;
  int fractionDigits = 0;  // digits typed after the point
  int significantDigits = 0;
  uint64_t significand = 0;
  int exponent = 0;
};

// REQUIRES: `in` stands on the "&".
RadixNumber scanRadixNumber(Scanner& in) {
  RadixNumber number;
  in.advance();
  int radix = 8;
  if (isHexLetter(in.peek())) {
    radix = 16;
    in.advance();
  } else if (isOctalLetter(in.peek())) {
    in.advance();
  }
  if (isSign(in.peek())) {
    number.negative = in.peek() == '-';
    in.advance();
  }
  for (int digit; (digit = digitValue(in.peek(), radix)) >= 0; in.advance()) {
    if (number.beyond32Bits) continue;
    number.digits = number.digits * radix + digit;
    if (number.digits > kMax32BitDigits) number.beyond32Bits = true;
  }
  return number;
}

void addMantissaDigit(DecimalNumber& number, int digit, bool afterPoint) {
  number.hasDigits = true;
  if (afterPoint) ++number.fractionDigits;
  if (number.significantDigits < kSignificantDigits) {
    number.significand = number.significand * 10 + digit;
    if (number.significand != 0) ++number.significantDigits;
    if (afterPoint) --number.exponent;
  } else if (!afterPoint) {
    ++number.exponent;  // a digit past the 19th still counts for the magnitude
  }
}

// Blanks between the parts are skipped. REQUIRES: `in` stands on a sign, a digit or a point.
DecimalNumber scanDecimalNumber(Scanner& in) {
  DecimalNumber number;
  if (isSign(in.peek())) {
    number.negative = in.peek() == '-';
    in.advance();
    in.skipBlanks();
  }
  for (int digit; (digit = digitValue(in.peek(), 10)) >= 0; in.skipBlanks()) {
    addMantissaDigit(number, digit, false);
    in.advance();
  }
  if (in.peek() == kDecimalPoint) {
    number.hasPoint = true;
    in.advance();
    in.skipBlanks();
    for (int digit; (digit = digitValue(in.peek(), 10)) >= 0; in.skipBlanks()) {
      addMantissaDigit(number, digit, true);
      in.advance();
    }
  }
  if (isExponentLetter(in.peek())) {
    number.hasExponent = true;
    in.advance();
    in.skipBlanks();
    bool negativeExponent = false;
    if (isSign(in.peek())) {
      negativeExponent = in.peek() == '-';
      in.advance();
      in.skipBlanks();
    }
    int exponent = 0;
    for (int digit; (digit = digitValue(in.peek(), 10)) >= 0; in.skipBlanks()) {
      if (exponent < kExponentCap) exponent = exponent * 10 + digit;
      in.advance();
    }
    number.exponent += negativeExponent ? -exponent : exponent;
  }
  return number;
}

// Whether m × 10^shift <= limit. REQUIRES: shift >= 0.
bool scaledFits(uint64_t m, int shift, uint64_t limit) {
  if (m > limit) return false;
  for (int i = 0; i < shift && m != 0; ++i) {
    if (m > limit / 10) return false;
    m *= 10;
  }
  return true;
}

uint64_t powerOfTen(int n) {
  uint64_t power = 1;
  for (int i = 0; i < n; ++i) power *= 10;
  return power;
}

int digitCount(uint64_t m) {
  int count = 1;
  while (m >= 10) {
    m /= 10;
    ++count;
  }
  return count;
}

std::optional<int16_t> asInt16(int64_t value) {
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int16_t>(value);
}

// The decimal number rounded to the nearest integer, an exact half to the even one; nullopt when
// that integer is outside the 16-bit range.
std::optional<int16_t> roundToInt16(const DecimalNumber& number) {
  if (number.significand == 0) return int16_t{0};
  int integerDigits = digitCount(number.significand) + number.exponent;
  if (integerDigits >= kIntegerDigitsBeyond16Bit) return std::nullopt;
  if (integerDigits < 0) return int16_t{0};  // below 0.1
  uint64_t magnitude;
  if (number.exponent >= 0) {
    magnitude = number.significand * powerOfTen(number.exponent);
  } else {
    // -exponent <= digit count <= 19, so the divisor fits.
    uint64_t divisor = powerOfTen(-number.exponent);
    magnitude = number.significand / divisor;
    uint64_t remainder = number.significand % divisor;
    uint64_t toNext = divisor - remainder;
    if (remainder > toNext || (remainder == toNext && magnitude % 2 == 1)) ++magnitude;
  }
  int64_t value = static_cast<int64_t>(magnitude);
  return asInt16(number.negative ? -value : value);
}

bool isWhole(const DecimalNumber& number) {
  return number.hasDigits && !number.hasPoint && !number.hasExponent &&
         scaledFits(number.significand, number.exponent, number.negative ? kTwoTo31 : kTwoTo31 - 1);
}

bool fitsCurrency(const DecimalNumber& number) {
  // At most four fraction digits keep exponent + 4 at 0 or above.
  return !number.hasExponent && number.fractionDigits <= kCurrencyScaleDigits &&
         scaledFits(number.significand, number.exponent + kCurrencyScaleDigits,
                    number.negative ? kTwoTo63 : kTwoTo63 - 1);
}

AnswerReading accepted(int16_t value) { return {AnswerVerdict::kValue, value}; }
AnswerReading rejected(AnswerVerdict verdict) { return {verdict, 0}; }

AnswerReading judgeDecimal(const DecimalNumber& number, TypeChar type) {
  std::optional<int16_t> value = roundToInt16(number);
  switch (type) {
    case TypeChar::kInteger:
      if (!isWhole(number) || !value) return rejected(AnswerVerdict::kTypeMismatch);
      break;
    case TypeChar::kLong:
      if (!isWhole(number)) return rejected(AnswerVerdict::kTypeMismatch);
      break;
    case TypeChar::kCurrency:
      if (!fitsCurrency(number)) return rejected(AnswerVerdict::kTypeMismatch);
      break;
    case TypeChar::kNone:
    case TypeChar::kSingle:
    case TypeChar::kDouble:
      break;
  }
  return value ? accepted(*value) : rejected(AnswerVerdict::kOverflow);
}

AnswerReading judgeRadix(const RadixNumber& number, TypeChar type) {
  if (number.beyond32Bits) return rejected(AnswerVerdict::kOverflow);
  bool reads16Bit = !number.negative && number.digits <= kMax16BitReading;
  bool whole = number.negative ? number.digits <= kTwoTo31 : number.digits < kTwoTo31;
  uint32_t low32 = static_cast<uint32_t>(number.negative ? 0 - number.digits : number.digits);
  int64_t signed32 = static_cast<int32_t>(low32);
  int64_t reading16 = static_cast<int16_t>(static_cast<uint16_t>(number.digits));
  int64_t value = reads16Bit ? reading16 : signed32;
  switch (type) {
    case TypeChar::kInteger:
      if (!reads16Bit && !(whole && asInt16(signed32))) {
        return rejected(AnswerVerdict::kTypeMismatch);
      }
      break;
    case TypeChar::kLong:
      if (!whole) return rejected(AnswerVerdict::kTypeMismatch);
      value = signed32;
      break;
    case TypeChar::kNone:
    case TypeChar::kSingle:
    case TypeChar::kDouble:
    case TypeChar::kCurrency:
      break;
  }
  std::optional<int16_t> result = asInt16(value);
  return result ? accepted(*result) : rejected(AnswerVerdict::kOverflow);
}

bool startsDecimalNumber(char c) {
  return isSign(c) || c == kDecimalPoint || digitValue(c, 10) >= 0;
}

}  // namespace

AnswerReading readAnswerNumber(std::string_view answer) {
  Scanner in(answer);
  in.skipBlanks();
  if (in.atEnd()) return accepted(0);

  if (in.peek() == kRadixPrefix) {
    RadixNumber number = scanRadixNumber(in);
    TypeChar type = in.takeTypeChar();
    in.skipBlanks();
    if (!in.atEnd()) return rejected(AnswerVerdict::kMalformed);
    return judgeRadix(number, type);
  }

  if (!startsDecimalNumber(in.peek())) return rejected(AnswerVerdict::kMalformed);
  DecimalNumber number = scanDecimalNumber(in);
  in.skipBlanks();
  TypeChar type = in.takeTypeChar();
  in.skipBlanks();
  if (!in.atEnd()) return rejected(AnswerVerdict::kMalformed);
  return judgeDecimal(number, type);
}

}  // namespace dados
