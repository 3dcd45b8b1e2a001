#include "print/template_walk.h"

#include <utility>

#include "print/field_format.h"
#include "stops/error_code.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

constexpr char kFieldPosition = '#';

}  // namespace

TemplateWalk::TemplateWalk(std::string templateText) : template_(std::move(templateText)) {}

void TemplateWalk::fillNumber(int64_t value, const ByteWriter& write) {
  const int positions = openField(write);
  write(numberFieldText(positions, value));
  advanceToNextField(write);
}

void TemplateWalk::fillDouble(double value, const ByteWriter& write) {
  const int positions = openField(write);
  write(doubleFieldText(positions, value));
  advanceToNextField(write);
}

int TemplateWalk::openField(const ByteWriter& write) {
  if (template_.empty()) throw FatalError(ErrorCode::kIllegalFunctionCall);
  if (waitingPositions_ == 0) {
    position_ = 0;
    writeLiteralRun(write);
    if (waitingPositions_ == 0) throw FatalError(ErrorCode::kIllegalFunctionCall);
  }
  return waitingPositions_;
}

void TemplateWalk::advanceToNextField(const ByteWriter& write) {
  position_ += static_cast<size_t>(waitingPositions_);
  writeLiteralRun(write);
}

void TemplateWalk::writeLiteralRun(const ByteWriter& write) {
  size_t fieldStart = template_.find(kFieldPosition, position_);
  if (fieldStart == std::string::npos) fieldStart = template_.size();
  if (fieldStart > position_) {
    write(std::string_view(template_).substr(position_, fieldStart - position_));
  }
  size_t fieldEnd = template_.find_first_not_of(kFieldPosition, fieldStart);
  if (fieldEnd == std::string::npos) fieldEnd = template_.size();
  position_ = fieldStart;
  waitingPositions_ = static_cast<int>(fieldEnd - fieldStart);
}

}  // namespace dados
