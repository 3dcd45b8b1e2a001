// Characters of UTF-8 texts that come from outside (the command line, a results file): a
// character is the whole sequence of bytes that encodes it, and a byte that begins no well-formed
// sequence is a character of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dados::grafico {

// The bytes of the character that starts at `at`. REQUIRES: at < text.size().
std::string_view characterAt(std::string_view text, size_t at);

// The character at `at` as a message shows it: itself when it is well-formed UTF-8, else its byte
// in hexadecimal ("\xEF"), so that a message never holds half a character.
// REQUIRES: at < text.size().
std::string shownCharacterAt(std::string_view text, size_t at);

}  // namespace dados::grafico
