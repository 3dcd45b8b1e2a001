/*
 * Sets the process-wide character locale and converts code page 437 text to it byte by byte. The
 * conversion reads that locale at each call, so the choice has to come before the first text.
 */
#include "console/terminal_text.h"

#include <climits>
#include <clocale>
#include <cstdint>
#include <cwchar>

#include "console/code_page_437.h"

namespace dados {
namespace {

constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kLastPrintable = 0x7E;
constexpr char kMissingGlyph = '?';

bool passesAsItIs(uint8_t byte) {
  return (byte >= kFirstPrintable && byte <= kLastPrintable) || byte == '\r' || byte == '\n' ||
         byte == '\a';
}

}  // namespace

void chooseCharacterLocale() {
  const char* chosen = std::setlocale(LC_CTYPE, "");
  // A null result means that the environment's locale could not be set; it is treated like "C".
  const std::string_view name = chosen ? chosen : "C";
  if (name == "C" || name == "POSIX") std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string terminalTextFor(std::string_view codePage437) {
  std::string text;
  text.reserve(codePage437.size());
  for (const char c : codePage437) {
    const auto byte = static_cast<uint8_t>(c);
    if (passesAsItIs(byte)) {
      text += c;
      continue;
    }
    char encoded[MB_LEN_MAX];
    // A fresh state for each byte keeps a failed conversion from affecting the next.
    std::mbstate_t state{};
    const size_t length =
        std::wcrtomb(encoded, static_cast<wchar_t>(unicodeForCodePage437(byte)), &state);
    if (length == static_cast<size_t>(-1)) {
      text += kMissingGlyph;
    } else {
      text.append(encoded, length);
    }
  }
  return text;
}

}  // namespace dados
