// Reading a typed answer as one signed 16-bit integer.
//
// The answer (single bytes, code page 437) must hold exactly one number, optionally surrounded by
// blanks (the byte 0x20 only), and at most one type character after the number. The verdict says
// whether the question gets its value, or which repeat message it shows. What is accepted:
// - Nothing but blanks: the value 0.
// - "&H" (hexadecimal), "&O" or a bare "&" (octal), letters in either case, then an optional sign
//   and the digits, no blank inside; a prefix without digits is 0. The digits form an unsigned
//   value of at most 32 bits (more is out of range). Without a minus sign a value up to FFFF reads
//   as 16-bit two's complement (&HFFFF is -1); any other value, negated for a minus sign, reads
//   modulo 2^32 as a signed 32-bit number (&HFFFF8000 is -32768, &H-1 is -1).
// - Otherwise a decimal number: sign, digits, point and digits, exponent letter "E" or "D" (either
//   case) with sign and digits, each part optional; an exponent letter without digits is exponent
//   0, a sign or point without digits is 0. Blanks inside are ignored ("1 2" is 12). The first 19
//   significant digits are used, later ones only count for the magnitude. The value is rounded to
//   the nearest integer, an exact half to the even one (2.5 is 2). No input traps or raises a
//   floating-point exception: 1E400 is out of range, 1E-400 is 0.
// - A type character: directly after a hexadecimal or octal number, after optional blanks after a
//   decimal one. A decimal number is whole when it has digits, no point, no exponent and lies in
//   the signed 32-bit range; a hexadecimal or octal one when its value needed no reduction modulo
//   2^32. A type character that the number does not satisfy is a type mismatch:
//     "%"       whole and in -32768..32767, or a hexadecimal/octal number read as 16 bits
//     "&"       whole; a hexadecimal/octal number keeps its 32-bit value (&HFFFF& is 65535, out of
//               range)
//     "!", "#"  always
//     "@"       after a decimal number: no exponent, at most four digits after the point, and the
//               value times 10^4 in the signed 64-bit range; after a hexadecimal or octal number
//               always, with the value read as without it (&HFFFF@ is -1)
//
// The first verdict that applies is given: kMalformed for the form of the whole answer; kOverflow
// for a hexadecimal or octal number past 32 bits, whatever type character follows; kTypeMismatch;
// last kOverflow for an integer outside -32768..32767.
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
