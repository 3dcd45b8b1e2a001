/*
 * Builds SVG fragments as strings, and picks and labels round steps for an axis. Coordinates and
 * sizes pass through number and displayed texts through escaped before they are joined into
 * elements. niceStep gives an AxisStep whose mantissa and exponent stay integers, so that tickText
 * can place the decimal point among exact digits without going through a double.
 */
#include "grafico/svg_markup.h"

#include <array>
#include <charconv>
#include <cmath>

namespace dados::grafico {
namespace {

constexpr std::array<int64_t, 3> kNiceSteps = {1, 2, 5};
constexpr int kDecimalBase = 10;

}  // namespace

std::string number(double value) {
  std::array<char, 32> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 2);
  std::string text(buffer.data(), result.ptr);
  // The two fixed decimals put a point before the zeros, which keeps those of a whole number:
  // "100.00" becomes "100." and then "100".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  // A small negative such as -0.001 is rounded to "-0.00" and trimmed to "-0".
  return text == "-0" ? "0" : text;
}

std::string escaped(std::string_view text) {
  std::string result;
  for (const char c : text) {
    switch (c) {
      case '&':
        result += "&amp;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '"':
        result += "&quot;";
        break;
      default:
        result += c;
    }
  }
  return result;
}

std::string text(double x, double y, std::string_view anchor, std::string_view content,
                 std::string_view extra) {
  // Only `content` is escaped; `anchor` and `extra` go in as they are, so they must already be
  // valid markup.
  return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" +
         std::string(anchor) + "\"" + std::string(extra) + ">" + escaped(content) + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, std::string_view extra) {
  return "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
         "\" y2=\"" + number(y2) + "\"" + std::string(extra) + "/>\n";
}

std::string svgOpening(double width, double height, const SvgFonts& fonts, std::string_view title,
                       std::string_view shownTitle, double titleY) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         number(width) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(width) +
         " " + number(height) + "\" font-family=\"sans-serif\" font-size=\"" + number(fonts.text) +
         "\">\n<title>" + escaped(title) +
         "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" +
         text(width / 2, titleY, "middle", shownTitle,
              " font-size=\"" + number(fonts.title) + "\" class=\"title\"");
}

double AxisStep::value() const {
  return static_cast<double>(mantissa) * std::pow(kDecimalBase, exponent);
}

AxisStep niceStep(double span, double most) {
  // No lower exponent could do: even 5 × 10^(exponent-1) is below span / most. With span 45 and
  // most 5 the quotient is 9, so the exponent starts at 0; 1, 2 and 5 give 45, 22.5 and 9 parts,
  // and the next round accepts 10 with 4.5.
  int exponent = static_cast<int>(std::floor(std::log10(span / most)));
  while (true) {
    for (const int64_t mantissa : kNiceSteps) {
      const AxisStep step{mantissa, exponent};
      if (span / step.value() <= most) return step;
    }
    ++exponent;
  }
}

std::string tickText(int64_t index, const AxisStep& step) {
  // Without this, zero would be padded like the rest, as "00" for a step of 10.
  if (index == 0) return "0";
  std::string digits = std::to_string(index * step.mantissa);
  if (step.exponent >= 0) return digits + std::string(static_cast<size_t>(step.exponent), '0');
  const auto decimals = static_cast<size_t>(-step.exponent);
  // Leaves at least one digit before the point: 2 with three decimals becomes "0002", then
  // "0.002".
  if (digits.size() <= decimals) digits = std::string(decimals + 1 - digits.size(), '0') + digits;
  const size_t point = digits.size() - decimals;
  return digits.substr(0, point) + "." + digits.substr(point);
}

}  // namespace dados::grafico
