/*
 * Joins a reason chosen by the terminal type to one fixed ending; a TERM value enters the text
 * only through shownTerm, which masks and cuts it.
 */
#include "console/line_mode_notice.h"

namespace dados {
namespace {

constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kLastPrintable = 0x7E;
constexpr std::string_view kCut = "...";
// "se usa el modo de líneas sencillo."
constexpr std::string_view kLineModeUsed = "se usa el modo de l\xA1neas sencillo.\n";

std::string shownTerm(std::string_view term) {
  std::string shown;
  for (const char c : term.substr(0, kShownTermLength)) {
    // As unsigned, a byte such as 0xA0 compares as 160 and becomes "?" whether or not char is
    // signed.
    const auto byte = static_cast<uint8_t>(c);
    shown += byte >= kFirstPrintable && byte <= kLastPrintable ? c : '?';
  }
  // The mark is added beyond the limit: 41 bytes show as 40 plus three dots.
  if (term.size() > kShownTermLength) shown += kCut;
  return "TERM=\"" + shown + "\"";
}

}  // namespace

std::string lineModeNotice(TerminalType type, std::string_view term) {
  std::string notice;
  switch (type) {
    case TerminalType::kUnset:
      notice = "TERM no est\xA0 definida: ";  // "está"
      break;
    // The literal is split because \xA1a would be read as one hex escape.
    case TerminalType::kEmpty:
      notice =
          "TERM est\xA0 vac\xA1"
          "a: ";  // "está vacía"
      break;
    case TerminalType::kUnknown:
      notice = "Terminal " + shownTerm(term) + " desconocido: ";
      break;
    case TerminalType::kNoCursorAddressing:
    case TerminalType::kScreen:
      notice = shownTerm(term) +
               " no sit\xA3"
               "a el cursor: ";  // "sitúa"
      break;
  }
  return notice + std::string(kLineModeUsed);
}

}  // namespace dados
