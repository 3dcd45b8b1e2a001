// The widths of texts in the SVG picture's sans-serif font, estimated without the font: a picture
// is written without knowing which font will draw it, so a text is measured by classes of
// characters, each given about the width it has in the wider of the usual sans-serif fonts.
//
// Widths are in pixels at a font size in pixels; texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace dados::grafico {

double textWidth(std::string_view text, double fontSize);

// The text, or as much of its start and its end as fits in `width` with "…" between them (so
// that a long roll keeps its last terms, and a block's title its line).
std::string cutToPixels(std::string_view text, double width, double fontSize);

}  // namespace dados::grafico
