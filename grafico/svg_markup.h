// The pieces of SVG markup the pictures are written with: numbers written the same way in every
// locale, escaped texts, text and line elements, and the steps of an axis.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dados::grafico {

// The number with at most two decimals, without trailing zeros ("12.5", "0", "-3").
std::string number(double value);

// The text with "&", "<", ">" and the double quote escaped.
std::string escaped(std::string_view text);

// A <text> element at (x, y); `extra` holds further attributes, each with a blank in front.
std::string text(double x, double y, std::string_view anchor, std::string_view content,
                 std::string_view extra = "");

// A <line> element from (x1, y1) to (x2, y2), with `extra` attributes.
std::string line(double x1, double y1, double x2, double y2, std::string_view extra);

// The font sizes of a picture: its texts and its title.
struct SvgFonts {
  double text;
  double title;
};

// The opening of a picture of `width` x `height` on white: the <svg> element, its <title> (the
// whole `title`) and `shownTitle` centred at height `titleY`.
std::string svgOpening(double width, double height, const SvgFonts& fonts, std::string_view title,
                       std::string_view shownTitle, double titleY);

// mantissa × 10^exponent, the mantissa 1, 2 or 5.
struct AxisStep {
  int64_t mantissa;
  int exponent;
  double value() const;
};

// The smallest step of 1, 2 or 5 times a power of ten that cuts `span` into at most `most`.
// REQUIRES: span > 0, most > 0.
AxisStep niceStep(double span, double most);

// index × step, exactly, with the decimals of the step ("0.002", "0.010", "20"), "0" for 0.
std::string tickText(int64_t index, const AxisStep& step);

}  // namespace dados::grafico
