/*
 * Checks readAnswerNumber against tables of answers and outcomes. expectOutcomes reads each
 * answer, describe turns the reading into one string, the number or the message of the rejection,
 * and that string is compared, so a row pins verdict and value at once. The tables go from a
 * general one to type characters, number forms, rounding and extreme sizes; the last two tests
 * look at the floating-point flags and at the value a rejection carries.
 */
#include "console/answer_number.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <string_view>
#include <vector>

namespace dados {
namespace {

// The outcome as the question shows it: the value, or the message of the rejection.
std::string describe(AnswerReading reading) {
  switch (reading.verdict) {
    case AnswerVerdict::kValue:
      return std::to_string(reading.value);
    case AnswerVerdict::kMalformed:
      return "Redo from start";
    case AnswerVerdict::kOverflow:
      return "Overflow";
    case AnswerVerdict::kTypeMismatch:
      return "Type mismatch";
  }
  // Reached only by a verdict outside the enumerators; with no default in the switch, compilers
  // can warn when a new verdict is not handled.
  return "?";
}

struct AnswerCase {
  std::string_view answer;
  std::string_view outcome;
};

void expectOutcomes(const std::vector<AnswerCase>& cases) {
  for (const AnswerCase& c : cases) {
    // EXPECT lets the remaining rows run after a failure, and the brackets make blanks at either
    // end of the answer visible.
    EXPECT_EQ(describe(readAnswerNumber(c.answer)), c.outcome) << "answer [" << c.answer << "]";
  }
}

// "40000%" and "40000&" show the order of the verdicts. 40000 fails the 16-bit test of "%" and is
// a type mismatch; it is whole in 32 bits, so "&" is satisfied and only the final range check
// rejects it, as an overflow.
TEST(ReadAnswerNumber, AnswerTable) {
  expectOutcomes({
      {"", "0"},
      {"    ", "0"},
      {" 3", "3"},
      {"+3", "3"},
      {"- 5", "-5"},
      {"1 2", "12"},
      {"2.6", "3"},
      {"2.5", "2"},
      {"3.5", "4"},
      {"-2.5", "-2"},
      {"-0.5", "0"},
      {"1E3", "1000"},
      {"1d2", "100"},
      {".", "0"},
      {"32767", "32767"},
      {"32767.5", "Overflow"},
      {"32768", "Overflow"},
      {"-32768", "-32768"},
      {"-32769", "Overflow"},
      {"1E400", "Overflow"},
      {"&H10", "16"},
      {"&h7fff", "32767"},
      {"&HFFFF", "-1"},
      {"&H8000", "-32768"},
      {"&H10000", "Overflow"},
      {"&HFFFF8000", "-32768"},
      {"&O17", "15"},
      {"&17", "15"},
      {"&H 1F", "Redo from start"},
      {"5%", "5"},
      {"2.5%", "Type mismatch"},
      {"40000%", "Type mismatch"},
      {"40000&", "Overflow"},
      {"5#", "5"},
      {"abc", "Redo from start"},
      {"3x", "Redo from start"},
      {"3,4", "Redo from start"},
      {"3 4x", "Redo from start"},
  });
}

// The form typed decides, not the value: "5.%" and "5E0%" are 5 but fail for their point and
// exponent. "922337203685477.5807@" times 10^4 is 2^63 - 1, which passes the "@" test and then
// overflows 16 bits; with .5808 it is 2^63, which fits only with a minus sign.
TEST(ReadAnswerNumber, TypeCharactersAfterDecimalNumbers) {
  expectOutcomes({
      // "%": whole and 16-bit.
      {"5 %", "5"},
      {"5%  ", "5"},
      {"-32768%", "-32768"},
      {"32767%", "32767"},
      {"32768%", "Type mismatch"},
      {"-32769%", "Type mismatch"},
      {"5.%", "Type mismatch"},
      {"5E0%", "Type mismatch"},
      {"+%", "Type mismatch"},
      {"000000000000000000000005%", "5"},
      // "&": whole means the signed 32-bit range; the value must still be 16-bit.
      {"5&", "5"},
      {"2147483647&", "Overflow"},
      {"2147483648&", "Type mismatch"},
      {"-2147483648&", "Overflow"},
      {"-2147483649&", "Type mismatch"},
      {"99999999999&", "Type mismatch"},
      {"2.5&", "Type mismatch"},
      {"1E1&", "Type mismatch"},
      // "!" and "#": always accepted, the value decides.
      {"2.5!", "2"},
      {"2.6#", "3"},
      {"1E1!", "10"},
      {"1E400!", "Overflow"},
      {"1E400#", "Overflow"},
      {"1E400%", "Type mismatch"},
      // "@": no exponent, at most four fraction digits, value times 10^4 in 64 bits.
      {"5@", "5"},
      {"2.5@", "2"},
      {"1E1@", "Type mismatch"},
      {"1.2345@", "1"},
      {"1.23456@", "Type mismatch"},
      {"1.00000@", "Type mismatch"},
      {".@", "0"},
      {"922337203685477.5807@", "Overflow"},
      {"922337203685477.5808@", "Type mismatch"},
      {"-922337203685477.5808@", "Overflow"},
      {"-922337203685477.5809@", "Type mismatch"},
      // One type character, then only blanks.
      {"5%%", "Redo from start"},
      {"5!%", "Redo from start"},
      {"5%x", "Redo from start"},
      {"2.5%x", "Redo from start"},
      {"5% 1", "Redo from start"},
  });
}

// "&HFFFF%" takes the 16-bit reading, -1, while "&" keeps 65535, which overflows. "&HFFFFFFFF" is
// -1 only by reduction modulo 2^32, so "%" and "&" reject it and "!" does not. In "&H&" no digits
// follow the prefix, and the second "&" is the type character of 0.
TEST(ReadAnswerNumber, TypeCharactersAfterHexAndOctalNumbers) {
  expectOutcomes({
      {"&HFFFF%", "-1"},
      {"&HFFFF&", "Overflow"},
      {"&H7FFF&", "32767"},
      {"&H8000%", "-32768"},
      {"&H8000&", "Overflow"},
      {"&H-8000%", "-32768"},
      {"&H-8001%", "Type mismatch"},
      {"&H10000%", "Type mismatch"},
      {"&H10000&", "Overflow"},
      {"&HFFFFFFFF%", "Type mismatch"},
      {"&HFFFFFFFF&", "Type mismatch"},
      {"&HFFFFFFFF!", "-1"},
      {"&HFFFFFFFF#", "-1"},
      {"&H7FFFFFFF&", "Overflow"},
      {"&H80000000&", "Type mismatch"},
      {"&H-80000000&", "Overflow"},
      {"&H-80000001&", "Type mismatch"},
      {"&O177777%", "-1"},
      {"&O177777&", "Overflow"},
      {"&%", "0"},
      {"&H&", "0"},
      // "@" is taken like "!": the value is the one read without a type character.
      {"&HFFFF@", "-1"},
      {"&H10@", "16"},
      {"&H10000@", "Overflow"},
      // More than 32 bits is out of range whatever type character follows.
      {"&H100000000%", "Overflow"},
      {"&H100000000&", "Overflow"},
      // The type character stands right after the digits.
      {"&H10 %", "Redo from start"},
      {"&H10%%", "Redo from start"},
  });
}

// "&H1E2" and "&H1d" check that E and D are digits here, not exponent letters. "&HFFFF7FFF" reads
// as -32769 and overflows by one; "&H-FFFFFFFF" is -(2^32 - 1), which wraps to 1. In "&&H1" the
// second "&" is taken as a type character, which leaves H1 over.
TEST(ReadAnswerNumber, HexAndOctalNumbers) {
  expectOutcomes({
      {"&HFFFFFFFF", "-1"},
      {"&HFFFF8000", "-32768"},
      {"&HFFFF7FFF", "Overflow"},
      {"&H100000000", "Overflow"},
      {"&H000000000000010", "16"},
      {"&H1E2", "482"},
      {"&H1d", "29"},
      {"&hff", "255"},
      {"&o777", "511"},
      {"&O37777777777", "-1"},
      {"&O40000000000", "Overflow"},
      // A prefix without digits, with or without a sign.
      {"&", "0"},
      {"&H", "0"},
      {"&o", "0"},
      {"&H-", "0"},
      // A sign after the prefix; negated values go through the 32-bit reading.
      {"&H-1", "-1"},
      {"&H+1F", "31"},
      {"&-17", "-15"},
      {"&H-8000", "-32768"},
      {"&H-8001", "Overflow"},
      {"&H-FFFF", "Overflow"},
      {"&H-FFFFFFFF", "1"},
      // Surrounding blanks are fine, blanks inside are not.
      {"  &H1F  ", "31"},
      {"& H1", "Redo from start"},
      {"&H1 F", "Redo from start"},
      {"&H1F 1", "Redo from start"},
      {"& 17", "Redo from start"},
      // Digits of the wrong base, doubled signs, unknown prefixes.
      {"&O8", "Redo from start"},
      {"&18", "Redo from start"},
      {"&HG", "Redo from start"},
      {"&H--1", "Redo from start"},
      {"&H.5", "Redo from start"},
      {"&X1", "Redo from start"},
      {"&&H1", "Redo from start"},
  });
}

// Blanks vanish between exponent digits too: "1 E 2 3" is 1E23 and overflows, rather than 1E2
// followed by a stray 3.
TEST(ReadAnswerNumber, BlanksInsideDecimalNumbersAreIgnored) {
  expectOutcomes({
      {"- 5", "-5"},
      {"+ 3", "3"},
      {"1 2", "12"},
      {" 1 2 3 ", "123"},
      {"1 E 2", "100"},
      {"1 E 2 3", "Overflow"},
      {"1 . 5", "2"},
      {"2 5 E - 1", "2"},
      {"- . 5", "0"},
      {"1 2 %", "12"},
      {"3 2 7 6 8", "Overflow"},
      {"1 2 x", "Redo from start"},
  });
}

// Rounding comes before the range check: "327665D-1" is 32766.5 and goes to the even 32766,
// "327675E-1" is 32767.5 and goes to 32768, which overflows. "1e5x" is out of range as well, but
// the leftover x is judged first.
TEST(ReadAnswerNumber, DecimalForms) {
  expectOutcomes({
      {"+", "0"},
      {"-", "0"},
      {"-.", "0"},
      {"5.", "5"},
      {".5", "0"},
      {".51", "1"},
      {"1E", "1"},
      {"1e+", "1"},
      {"1D-", "1"},
      {"15E-1", "2"},
      {"25e-1", "2"},
      {"3.2767E4", "32767"},
      {"327675E-1", "Overflow"},
      {"327665D-1", "32766"},
      {"-0", "0"},
      {"1.2.3", "Redo from start"},
      {"1E2E3", "Redo from start"},
      {"1E2.5", "Redo from start"},
      {"--5", "Redo from start"},
      {"+-5", "Redo from start"},
      {"5-", "Redo from start"},
      {"E5", "Redo from start"},
      {"%", "Redo from start"},
      {"x3", "Redo from start"},
      {"$5", "Redo from start"},
      {"1e5x", "Redo from start"},
      {"\xA4", "Redo from start"},
      {"5\xFF", "Redo from start"},
  });
}

// The magnitude is rounded and the sign put on afterwards, so -32768.5 goes to the even 32768 and
// still fits as -32768. "0.5000000000000000001" is held as 5000000000000000001 over 10^19; that is
// more than the 4999999999999999999 missing to 1, so it rounds up.
TEST(ReadAnswerNumber, RoundsExactHalvesToEven) {
  expectOutcomes({
      {"0.5", "0"},
      {"1.5", "2"},
      {"-1.5", "-2"},
      {"0.49", "0"},
      {"0.51", "1"},
      {"32766.5", "32766"},
      {"32767.4", "32767"},
      {"-32767.5", "-32768"},
      {"-32768.5", "-32768"},
      {"-32768.6", "Overflow"},
      {"-32769.5", "Overflow"},
      // Just above the half, in the 19th significant digit.
      {"0.5000000000000000001", "1"},
      {"2.500000000000000001", "3"},
      {"-2.500000000000000001", "-3"},
      {"-32768.50000000000001", "Overflow"},
  });
}

// "12345678901234567890123E-19" keeps 19 digits and counts the other four in the exponent, -19 + 4
// = -15, which gives 1234.56 and more, rounded to 1235. The zeros in front of the 5 in the E29 row
// use up none of the 19 digits but lower the exponent to -29, which E29 brings back to 0.
TEST(ReadAnswerNumber, UsesNineteenSignificantDigits) {
  expectOutcomes({
      // A 20th digit changes nothing, so these are exact halves again.
      {"0.50000000000000000001", "0"},
      {"2.5000000000000000001", "2"},
      {"-32768.500000000000001", "-32768"},
      // The digits past the 19th are dropped, not rounded.
      {"1.499999999999999999", "1"},
      {"1.4999999999999999999", "1"},
      {"32767.4999999999999999999999", "32767"},
      // Dropped digits before the point still count for the magnitude.
      {"10000000000000000000000E-19", "1000"},
      {"12345678901234567890123E-19", "1235"},
      {"99999999999999999999999", "Overflow"},
      // Leading zeros are not significant.
      {"00000000000000000000000000032767", "32767"},
      {"0.00000000000000000000000000005E29", "5"},
      {"-0.0000000000000000000000000000032768E34", "-32768"},
  });
}

// Six integer digits are enough to overflow, so "1E5" is settled without computing a power. A long
// exponent stops growing once it has reached a million, which keeps it inside int. "0E400" is 0
// because a zero significand is tested before the exponent.
TEST(ReadAnswerNumber, HugeAndTinyNumbers) {
  expectOutcomes({
      {"99999999999", "Overflow"},
      {"4E10", "Overflow"},
      {"1E300", "Overflow"},
      {"1E400", "Overflow"},
      {"-1E400", "Overflow"},
      {"1D400", "Overflow"},
      {"1E99999999999999999999", "Overflow"},
      {"1E-400", "0"},
      {"-1E-400", "0"},
      {"1E-99999999999999999999", "0"},
      {"0E400", "0"},
      {"0.0E99999999999", "0"},
      {"1E4", "10000"},
      {"1E5", "Overflow"},
      {"3E-1", "0"},
  });
}

TEST(ReadAnswerNumber, RaisesNoFloatingPointExceptions) {
  // FE_INEXACT is left out, as it only signals ordinary rounding.
  constexpr int kExceptionsThatMatter = FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID | FE_DIVBYZERO;
  // The flags are sticky and may still be set by earlier code. They are cleared once, not per
  // answer, so after a failure the following answers fail too and the first one reported is the
  // cause.
  std::feclearexcept(FE_ALL_EXCEPT);
  for (std::string_view answer :
       {"1E400", "-1E400", "1E300", "99999999999", "4E10", "1E-400", "2.6", "0E400",
        "1E99999999999999999999", "922337203685477.5808@", "&HFFFFFFFF&"}) {
    readAnswerNumber(answer);
    EXPECT_EQ(std::fetestexcept(kExceptionsThatMatter), 0) << "answer [" << answer << "]";
  }
}

TEST(ReadAnswerNumber, RejectionsCarryNoValue) {
  // One answer for each rejecting verdict: malformed, overflow, type mismatch. 2.5 would round to
  // 2, so a value slipping through would show.
  for (std::string_view answer : {"abc", "40000", "2.5%"}) {
    EXPECT_EQ(readAnswerNumber(answer).value, 0) << "answer [" << answer << "]";
  }
}

}  // namespace
}  // namespace dados
