/*
 * Splits a template into literal stretches and runs of "#", both kept as offsets into the stored
 * copy, and writes items between them. Both fill methods take their field from openField and
 * finish through closeField. These two share waiting_, which carries the place in the template
 * from one item to the next.
 */
#include "print/template_walk.h"

#include "print/field_format.h"
#include "stops/error_code.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

constexpr char kFieldPosition = '#';

}  // namespace

void TemplateWalk::restart(std::string_view templateText) {
  waiting_ = 0;
  // The reset above comes first, so a repeated template skips the parsing yet still begins at its
  // first field.
  if (templateText == template_) return;
  template_.assign(templateText);
  takeApart();
}

void TemplateWalk::takeApart() {
  fields_.clear();
  const std::string_view text(template_);
  size_t start = text.find(kFieldPosition);
  leadingEnd_ = start == std::string_view::npos ? text.size() : start;
  while (start != std::string_view::npos) {
    size_t end = text.find_first_not_of(kFieldPosition, start);
    if (end == std::string_view::npos) end = text.size();
    const size_t next = text.find(kFieldPosition, end);
    // For "x=#", leadingEnd_ is 2 and the one field is start 2, positions 1, literalEnd 3.
    fields_.push_back(Field{start, static_cast<int>(end - start),
                            next == std::string_view::npos ? text.size() : next});
    start = next;
  }
}

void TemplateWalk::fillNumber(int64_t value, ByteWriter& out) {
  const Field& field = openField(out);
  out.write(numberFieldText(field.positions, value));
  closeField(field, out);
}

void TemplateWalk::fillDouble(double value, ByteWriter& out) {
  const Field& field = openField(out);
  out.write(doubleFieldText(field.positions, value));
  closeField(field, out);
}

const TemplateWalk::Field& TemplateWalk::openField(ByteWriter& out) {
  if (template_.empty()) throw FatalError(ErrorCode::kIllegalFunctionCall);
  if (waiting_ == 0) {
    writeLiteral(0, leadingEnd_, out);
    // waiting_ is still 0 here, so a further item writes the text and throws again.
    if (fields_.empty()) throw FatalError(ErrorCode::kIllegalFunctionCall);
    waiting_ = 1;
  }
  return fields_[waiting_ - 1];
}

void TemplateWalk::closeField(const Field& field, ByteWriter& out) {
  writeLiteral(field.start + static_cast<size_t>(field.positions), field.literalEnd, out);
  // After the last field this goes to 0, not 1: the leading text is written only if another item
  // comes.
  waiting_ = waiting_ < fields_.size() ? waiting_ + 1 : 0;
}

void TemplateWalk::writeLiteral(size_t begin, size_t end, ByteWriter& out) const {
  if (end > begin) out.write(std::string_view(template_).substr(begin, end - begin));
}

}  // namespace dados
