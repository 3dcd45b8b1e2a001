#include "console/stream_console.h"

namespace dados {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBell = "\a";

}  // namespace

void StreamConsole::write(std::string_view bytes) {
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != kCarriageReturn && bytes[i] != kLineFeed) {
      ++column_;
      continue;
    }
    out_.write(bytes.substr(start, i - start));
    out_.write(kLineEnd);
    column_ = 0;
    start = i + 1;
  }
  out_.write(bytes.substr(start));
}

void StreamConsole::beep() { out_.write(kBell); }

}  // namespace dados
