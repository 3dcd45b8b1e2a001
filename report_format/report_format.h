// The report-block format of the results file: the one definition that the programs write and
// dados-grafico reads.
//
// A block is two rules around the "Dados:" line, the die lines of a list of dice ("label  low a
// high", the label padded or cut to kDieLabelLength), the constant line when the constant is not
// 0, the table header and its rule, one row per total by kRowTemplate, and two empty lines. Lines
// end in CR LF; a number too wide for its field carries the overflow mark in front. The file ends
// at its first end-of-file mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dados::report_format {

inline constexpr std::string_view kRule = "------------------------";  // 24 "-"
inline constexpr std::string_view kDiceLabel = "Dados:";
// The constant line's label: after equal dice, and after a list of dice.
inline constexpr std::string_view kEqualDiceConstantLabel = "Constante:";
inline constexpr std::string_view kDieListConstantLabel = "Constante a sumar:";
inline constexpr size_t kDieLabelLength = 5;
// A die line's faces, "low a high".
inline constexpr std::string_view kDieFacesTemplate = "#### a ###";
inline constexpr std::string_view kRangeWord = "a";
inline constexpr std::string_view kTableHeader = "Suma | % = | %>=";
inline constexpr std::string_view kTableRule = "-----+-----+-----";
// A row: the total, the exact and the at-least percentage.
inline constexpr std::string_view kRowTemplate = "#### | ### | ###";
inline constexpr char kOverflowMark = '%';
inline constexpr uint8_t kEndOfFileMark = 0x1A;

}  // namespace dados::report_format
