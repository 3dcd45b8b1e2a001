#include "print/print_statement.h"

#include "stops/fatal_error.h"

namespace dados {
namespace {

constexpr std::string_view kFileLineEnd = "\r\n";

}  // namespace

std::string numberText(int64_t value) {
  std::string text(1, value < 0 ? '-' : ' ');
  const uint64_t magnitude =
      value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
  text += std::to_string(magnitude);
  text += ' ';
  return text;
}

std::string repeatChar(int count, std::string_view text) {
  if (text.empty() || count < 0) throw FatalError(ErrorCode::kIllegalFunctionCall);
  return std::string(static_cast<size_t>(count), text.front());
}

void Printer::selectChannel(int channel) { file_ = &channels_.channelForPrint(channel); }

void Printer::beginTemplate(std::string_view templateText) {
  template_.emplace(std::string(templateText));
}

void Printer::printText(std::string_view text, Separator separator) {
  if (template_) throw FatalError(ErrorCode::kTypeMismatch);
  fitTest(static_cast<int>(text.size()));
  write(text);
  applySeparator(separator);
}

void Printer::printNumber(int64_t value, Separator separator) {
  if (template_) {
    template_->fillNumber(value, [this](std::string_view bytes) { write(bytes); });
  } else {
    const std::string text = numberText(value);
    fitTest(static_cast<int>(text.size()));
    write(text);
  }
  applySeparator(separator);
}

void Printer::printDouble(double value, Separator separator) {
  if (!template_) throw FatalError(ErrorCode::kIllegalFunctionCall);
  template_->fillDouble(value, [this](std::string_view bytes) { write(bytes); });
  applySeparator(separator);
}

void Printer::endStatement() {
  file_ = nullptr;
  template_.reset();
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
  if (length > w - c && c > 0) {
    lineEnd();
    return true;
  }
  return false;
}

void Printer::applySeparator(Separator separator) {
  switch (separator) {
    case Separator::kZone: {
      const int blanks = kZoneWidth - column() % kZoneWidth;
      if (!fitTest(blanks + kZoneWidth)) write(std::string(static_cast<size_t>(blanks), ' '));
      break;
    }
    case Separator::kJoin:
      break;
    case Separator::kEnd:
      lineEnd();
      endStatement();
      break;
  }
}

}  // namespace dados
