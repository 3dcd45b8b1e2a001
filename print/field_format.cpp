#include "print/field_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

namespace dados {
namespace {

// The exact product of a 64-bit mantissa and a power of ten: the compiler's 128-bit integer.
__extension__ typedef unsigned __int128 Uint128;

// Below this magnitude a double is far from the half that would make it show 1, so its digits are
// never needed. A value on either side of the (inexact) constant rounds to a whole 0 both ways.
constexpr double kNegligibleMagnitude = 1e-5;
// From this magnitude on every double is an integer.
constexpr double kFirstIntegralMagnitude = 9007199254740992.0;  // 2^53
constexpr int kMantissaBits = 53;
// Below this magnitude, values that are not close to a half are rounded without their digits;
// the reduction to 16 significant digits changes a value by less than this fraction of it.
constexpr double kPlainRoundingLimit = 1e15;
constexpr double kReductionBound = 1e-15;
// Digits read from the exact value: the kept ones and the one that decides their rounding.
constexpr int kReadDigits = kDoubleSignificantDigits + 1;

constexpr uint64_t pow10u64(int n) {
  uint64_t result = 1;
  for (int i = 0; i < n; ++i) result *= 10;
  return result;
}

constexpr Uint128 pow10u128(int n) {
  Uint128 result = 1;
  for (int i = 0; i < n; ++i) result *= 10;
  return result;
}

constexpr uint64_t kKeptLimit = pow10u64(kDoubleSignificantDigits);  // 10^16
constexpr uint64_t kReadLimit = pow10u64(kReadDigits);               // 10^17

// The field text of a value below zero or not with the given decimal digits of its whole magnitude.
std::string exponentialForm(int positions, bool negative, const std::string& digits) {
  const size_t leading = static_cast<size_t>(std::max(1, positions - 1));
  std::string lead = digits.substr(0, leading);
  int exponent = static_cast<int>(digits.size() - lead.size());
  if (digits.size() > leading && digits[leading] >= '5') {
    size_t i = lead.size();
    while (i > 0 && lead[i - 1] == '9') lead[--i] = '0';
    if (i == 0) {
      // 99.. became 100..: keep the leading count of digits and move the exponent.
      lead.insert(lead.begin(), '1');
      lead.pop_back();
      ++exponent;
    } else {
      ++lead[i - 1];
    }
  }
  std::string text(1, negative ? '-' : ' ');
  text += lead;
  text += kExponentLetter;
  text += '+';
  if (exponent < 10) text += '0';
  text += std::to_string(exponent);
  return text;
}

std::string fieldText(int positions, bool negative, std::string_view digits) {
  const int width = static_cast<int>(digits.size()) + (negative ? 1 : 0);
  // One string, returned as it is (no copy): padding or the mark, the sign, the digits, written
  // char by char since they are a handful.
  std::string text(static_cast<size_t>(std::max(width + 1, positions)), ' ');
  if (width - positions > kMaxWholeOverflow) {
    text = kOverflowMark + exponentialForm(positions, negative, std::string(digits));
    return text;
  }
  size_t at = 0;
  if (width <= positions) {
    at = static_cast<size_t>(positions - width);
  } else {
    text[at++] = kOverflowMark;
  }
  if (negative) text[at++] = '-';
  for (const char digit : digits) text[at++] = digit;
  text.resize(at);
  return text;
}

// The field text of a whole magnitude.
std::string wholeFieldText(int positions, bool negative, uint64_t magnitude) {
  char digits[std::numeric_limits<uint64_t>::digits10 + 1];
  const char* end = std::to_chars(std::begin(digits), std::end(digits), magnitude).ptr;
  return fieldText(positions, negative,
                   std::string_view(digits, static_cast<size_t>(end - digits)));
}

// floor(mantissa * 10^(kReadDigits - e) / 2^shift), exactly.
// REQUIRES: 0 <= kReadDigits - e <= 22, shift < 128 (the product then fits in 126 bits).
Uint128 scaledDown(uint64_t mantissa, int shift, int e) {
  return (static_cast<Uint128>(mantissa) * pow10u128(kReadDigits - e)) >> shift;
}

// Whole magnitude of mantissa / 2^shift, a value from kNegligibleMagnitude to below 2^53.
uint64_t wholeOfFraction(uint64_t mantissa, int shift, double magnitude) {
  // e with 10^(e-1) <= magnitude < 10^e: a guess from the logarithm, made exact on the integers.
  int e = std::clamp(static_cast<int>(std::floor(std::log10(magnitude))) + 1, -4,
                     kDoubleSignificantDigits);
  Uint128 read = scaledDown(mantissa, shift, e);
  while (read >= kReadLimit || read < kReadLimit / 10) {
    e += read >= kReadLimit ? 1 : -1;
    read = scaledDown(mantissa, shift, e);
  }
  uint64_t kept = static_cast<uint64_t>(read / 10) + (read % 10 >= 5 ? 1 : 0);
  if (kept == kKeptLimit) {
    kept /= 10;
    ++e;
  }
  // kept * 10^(e - 16); the digits after the units are dropped, the first of them rounds.
  if (e >= kDoubleSignificantDigits) return kept * pow10u64(e - kDoubleSignificantDigits);
  const int fractionDigits = kDoubleSignificantDigits - e;
  if (fractionDigits > kDoubleSignificantDigits) return 0;  // the tenths digit is a leading zero
  const uint64_t whole = kept / pow10u64(fractionDigits);
  const uint64_t firstDropped = kept / pow10u64(fractionDigits - 1) % 10;
  return whole + (firstDropped >= 5 ? 1 : 0);
}

// Decimal digits of mantissa * 2^exponent.
std::string integerDigits(uint64_t mantissa, int exponent) {
  constexpr uint32_t kLimbBase = 1000000000;  // little-endian limbs of nine decimal digits
  constexpr int kLimbDigits = 9;
  constexpr int kMaxStep = 29;  // a limb times 2^29 plus a carry stays below 2^64
  std::vector<uint32_t> limbs;
  for (uint64_t rest = mantissa; rest > 0; rest /= kLimbBase) limbs.push_back(rest % kLimbBase);
  while (exponent > 0) {
    const int step = std::min(exponent, kMaxStep);
    uint64_t carry = 0;
    for (uint32_t& limb : limbs) {
      const uint64_t x = (static_cast<uint64_t>(limb) << step) + carry;
      limb = static_cast<uint32_t>(x % kLimbBase);
      carry = x / kLimbBase;
    }
    for (; carry > 0; carry /= kLimbBase) limbs.push_back(static_cast<uint32_t>(carry % kLimbBase));
    exponent -= step;
  }
  std::string digits = std::to_string(limbs.back());
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    char limbText[kLimbDigits + 1];
    std::snprintf(limbText, sizeof limbText, "%09u", static_cast<unsigned>(limbs[i]));
    digits += limbText;
  }
  return digits;
}

// Whole magnitude of an integral double from 2^53 on, as the 16 significant digits it keeps
// followed by zeros.
std::string wholeOfIntegral(uint64_t mantissa, int exponent) {
  const std::string exact = integerDigits(mantissa, exponent);
  if (exact.size() <= static_cast<size_t>(kDoubleSignificantDigits)) return exact;
  size_t length = exact.size();
  uint64_t kept = std::stoull(exact.substr(0, kDoubleSignificantDigits)) +
                  (exact[kDoubleSignificantDigits] >= '5' ? 1 : 0);
  if (kept == kKeptLimit) {
    kept /= 10;
    ++length;
  }
  std::string digits = std::to_string(kept);
  digits.resize(length, '0');
  return digits;
}

// The whole magnitude that a finite double shows when its digits are not needed for it: a value
// negligibly small or far enough from a half; false otherwise.
bool plainWhole(double magnitude, uint64_t& whole) {
  if (magnitude < kNegligibleMagnitude) {
    whole = 0;
    return true;
  }
  if (magnitude >= kPlainRoundingLimit) return false;
  // The 16-digit reduction moves a value by less than magnitude * kReductionBound; further than
  // that from a half, the whole number is plain rounding (both differences below are exact).
  const auto truncated = static_cast<uint64_t>(magnitude);  // the floor, as magnitude >= 0
  const double fraction = magnitude - static_cast<double>(truncated);
  if (std::fabs(fraction - 0.5) <= magnitude * kReductionBound) return false;
  whole = truncated + (fraction > 0.5 ? 1 : 0);
  return true;
}

// Decimal digits of the whole magnitude that a finite double shows, from its exact digits.
std::string wholeDigits(double value) {
  const double magnitude = std::fabs(value);
  int binaryExponent = 0;
  const double fraction = std::frexp(magnitude, &binaryExponent);  // in [0.5, 1)
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, kMantissaBits));
  const int exponent = binaryExponent - kMantissaBits;  // magnitude = mantissa * 2^exponent
  if (magnitude < kFirstIntegralMagnitude) {
    return std::to_string(wholeOfFraction(mantissa, -exponent, magnitude));
  }
  return wholeOfIntegral(mantissa, exponent);
}

}  // namespace

std::string numberFieldText(int positions, int64_t value) {
  const bool negative = value < 0;
  const uint64_t magnitude =
      negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return wholeFieldText(positions, negative, magnitude);
}

std::string doubleFieldText(int positions, double value) {
  if (std::isnan(value)) return std::string(1, kOverflowMark) + " NAN";
  if (std::isinf(value)) return std::string(1, kOverflowMark) + (value < 0 ? "-" : " ") + "INF";
  uint64_t whole = 0;
  if (plainWhole(std::fabs(value), whole)) return wholeFieldText(positions, value < 0, whole);
  return fieldText(positions, value < 0, wholeDigits(value));
}

}  // namespace dados
