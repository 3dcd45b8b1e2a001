// Code page 437: the single-byte character set of every text this system shows or stores.
//
// unicodeForCodePage437 gives the glyph a byte shows on the screen, for all 256 bytes: the control
// bytes 1 to 31 and 127 have symbols of their own (a typed Ctrl-A shows as a smiling face), byte 0
// shows as a blank. codePage437ForUnicode is the way back, for characters typed on a UTF-8
// keyboard: every glyph of the table maps to its byte ("ñ" to A4h), a character without a glyph in
// the code page has none. The control characters U+0000 to U+001F are no glyphs and have none.
#pragma once

#include <cstdint>
#include <optional>

namespace dados {

char32_t unicodeForCodePage437(uint8_t byte);

std::optional<uint8_t> codePage437ForUnicode(char32_t codePoint);

}  // namespace dados
