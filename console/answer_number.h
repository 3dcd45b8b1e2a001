// Reading a typed answer as one signed 16-bit integer.
//
// The answer is taken as typed (single bytes, code page 437) and must hold exactly one number,
// optionally surrounded by blanks (only the byte 0x20 is a blank). The verdict says whether the
// question gets its value, or which repeat message it shows: a malformed answer, an out-of-range
// number, or a type character that the number does not satisfy.
//
// What is read:
// - Nothing but blanks: the value 0.
// - "&H" (hexadecimal digits), "&O" or a bare "&" (octal digits), the letters in either case, then
//   an optional sign and the digits, with no blank inside; a prefix without digits is 0. The digits
//   form an unsigned value of at most 32 bits (more is out of range). Without a minus sign a value
//   up to FFFF is its 16-bit two's-complement reading (&HFFFF is -1); any other value, negated when
//   a minus sign is given, is reduced modulo 2^32 to a signed 32-bit number (&HFFFF8000 is -32768,
//   &H-1 is -1).
// - Otherwise a decimal number: optional sign, digits, optional point and digits, optional exponent
//   "E" or "D" (either case) with optional sign and digits (a letter without digits is exponent 0).
//   Blanks inside are ignored ("1 2" is 12). The first 19 significant digits are used, further
//   digits only count for the magnitude. A sign or point without digits is 0. The value is rounded
//   to the nearest integer, an exact half to the even one; the rounding is done exactly on the
//   decimal digits with integer arithmetic (no floating point is involved, so no input can trap or
//   raise floating-point exceptions: 1E400 is simply out of range, 1E-400 is 0).
// - One type character may follow: directly after a hexadecimal or octal number, after optional
//   blanks after a decimal one. A decimal number is whole when it has digits, no point, no exponent
//   and lies in the signed 32-bit range; a hexadecimal or octal number is whole when its signed
//   32-bit value needed no reduction modulo 2^32.
//     "%"  whole and in -32768..32767, or a hexadecimal/octal number read as 16 bits; else
//     mismatch.
//     "&"  whole; a hexadecimal/octal number then keeps its 32-bit value (&HFFFF& is 65535, out of
//          range); else mismatch.
//     "!", "#"  always accepted.
//     "@"  after a decimal number: no exponent, at most four digits after the point, and the value
//          times 10^4 in the signed 64-bit range; else mismatch. After a hexadecimal or octal
//          number
//          "@" is accepted like "!" and the value is the one read without a type character
//          (&HFFFF@ is -1).
// - After the number and its type character only blanks may follow.
//
// Order of the verdicts: the whole answer is first checked for its form (kMalformed); then a
// hexadecimal or octal number of more than 32 bits is out of range (kOverflow) whatever type
// character follows; then the type character is checked (kTypeMismatch); last the integer must lie
// in -32768..32767 (kOverflow).
#pragma once

#include <cstdint>
#include <string_view>

namespace dados {

enum class AnswerVerdict {
  kValue,         // the answer is accepted; `value` holds the number
  kMalformed,     // "Redo from start"
  kOverflow,      // "Overflow", then "Redo from start"
  kTypeMismatch,  // "Type mismatch", then "Redo from start"
};

struct AnswerReading {
  AnswerVerdict verdict;
  int16_t value;  // meaningful for kValue only; 0 otherwise
};

// Reads a whole answer (bytes as typed, code page 437) as one signed 16-bit integer.
AnswerReading readAnswerNumber(std::string_view answer);

}  // namespace dados
