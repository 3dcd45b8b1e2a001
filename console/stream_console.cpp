/*
 * Sends the text on in runs between line ends, keeping the column in step.
 */
#include "console/stream_console.h"

namespace dados {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBell = "\a";

}  // namespace

void StreamConsole::write(std::string_view bytes) {
  for (;;) {
    size_t i = 0;
    while (i < bytes.size() && bytes[i] != kCarriageReturn && bytes[i] != kLineFeed) ++i;
    if (i == bytes.size()) {
      column_ += static_cast<int>(i);
      out_.write(bytes);
      return;
    }
    out_.write(bytes.substr(0, i));
    out_.write(kLineEnd);
    column_ = 0;
    // CR and LF each count as one line end, so "a\r\nb" goes out as "a\r\n\r\nb".
    bytes.remove_prefix(i + 1);
  }
}

void StreamConsole::beep() { out_.write(kBell); }

}  // namespace dados
