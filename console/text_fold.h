// Case folding of answer texts.
//
// Texts are single-byte code page 437. Folding changes only the ASCII capitals "A" to "Z"; every
// other byte, the accented letters of code page 437 included, is copied unchanged.
#pragma once

#include <string>
#include <string_view>

namespace dados {

// A copy of `text` with each "A" to "Z" replaced by its lower-case letter.
std::string toLowerAscii(std::string_view text);

}  // namespace dados
