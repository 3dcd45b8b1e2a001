/*
 * Sends the items of a print statement to the console or to one selected file channel. A plain
 * item becomes text, passes the fit test and is written; a number in a formatted statement goes
 * through template_ instead, which is handed this printer to write to. The separator then pads,
 * ends the line or does nothing. file_ and formatted_ describe the open statement and last until
 * kEnd or endStatement resets them.
 */
#include "print/print_statement.h"

#include <charconv>
#include <iterator>
#include <limits>

#include "stops/fatal_error.h"

namespace dados {
namespace {

constexpr std::string_view kFileLineEnd = "\r\n";
// The blanks of a zone separator: at most a whole zone.
constexpr std::string_view kZoneBlanks = "              ";
static_assert(kZoneBlanks.size() == kZoneWidth);

}  // namespace

std::string numberText(int64_t value) {
  // The sign position, up to 20 digits, the trailing blank.
  char text[std::numeric_limits<uint64_t>::digits10 + 3];
  text[0] = value < 0 ? '-' : ' ';
  // Negating in unsigned arithmetic also covers the lowest int64_t, whose magnitude 2^63 does not
  // fit in an int64_t.
  const uint64_t magnitude =
      value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
  // The limit is one short of the buffer, which keeps room for the trailing blank.
  char* end = std::to_chars(text + 1, std::end(text) - 1, magnitude).ptr;
  *end++ = ' ';
  return std::string(text, end);
}

std::string repeatChar(int count, std::string_view text) {
  if (text.empty() || count < 0) throw FatalError(ErrorCode::kIllegalFunctionCall);
  return std::string(static_cast<size_t>(count), text.front());
}

void Printer::selectChannel(int channel) { file_ = &channels_.channelForPrint(channel); }

void Printer::beginTemplate(std::string_view templateText) {
  template_.restart(templateText);
  formatted_ = true;
}

void Printer::printText(std::string_view text, Separator separator) {
  if (formatted_) throw FatalError(ErrorCode::kTypeMismatch);
  fitTest(static_cast<int>(text.size()));
  write(text);
  applySeparator(separator);
}

void Printer::printNumber(int64_t value, Separator separator) {
  if (formatted_) {
    template_.fillNumber(value, *this);
  } else {
    const std::string text = numberText(value);
    fitTest(static_cast<int>(text.size()));
    write(text);
  }
  applySeparator(separator);
}

void Printer::printDouble(double value, Separator separator) {
  if (!formatted_) throw FatalError(ErrorCode::kIllegalFunctionCall);
  template_.fillDouble(value, *this);
  applySeparator(separator);
}

void Printer::endStatement() {
  file_ = nullptr;
  formatted_ = false;
}

int Printer::column() const { return file_ ? file_->column : console_.column(); }

int Printer::width() const { return file_ ? kUnlimitedWidth : kConsoleWidth; }

void Printer::write(std::string_view bytes) {
  if (file_) {
    channels_.writeToChannel(*file_, bytes);
  } else {
    console_.write(bytes);
  }
}

void Printer::lineEnd() { write(file_ ? kFileLineEnd : kConsoleLineEnd); }

bool Printer::fitTest(int length) {
  const int w = width();
  if (w == kUnlimitedWidth) return false;
  const int c = column();
  // At column 0 a new line would give no more room, so an item of any length is written there
  // whole.
  if (length > w - c && c > 0) {
    lineEnd();
    return true;
  }
  return false;
}

void Printer::applySeparator(Separator separator) {
  switch (separator) {
    case Separator::kZone: {
      // From 1 to 14 blanks and never 0: column 13 gives 1, column 14 gives 14.
      const int blanks = kZoneWidth - column() % kZoneWidth;
      // The next zone must fit whole too: column 55 asks for 1 + 14 of the 25 left and is padded,
      // column 56 asks for 14 + 14 of 24 and ends the line instead.
      if (!fitTest(blanks + kZoneWidth)) write(kZoneBlanks.substr(0, static_cast<size_t>(blanks)));
      break;
    }
    case Separator::kJoin:
      break;
    case Separator::kEnd:
      // The line end goes first, since endStatement clears file_ and the bytes would then reach
      // the console.
      lineEnd();
      endStatement();
      break;
  }
}

}  // namespace dados
