// The walk of a "#" template through one formatted print statement.
//
// A template is text in which each maximal run of "#" is a numeric field of that many positions and
// every other byte is literal. Each item fills the waiting field; when no field waits, the walk
// starts again at the beginning of the template and writes its leading literal text first. Right
// after the field, the literal text up to the next field (or to the end of the template) is
// written, so the text between two fields appears as soon as the item before it is printed, and a
// statement that stops early ends after the text that follows its last filled field. Nothing here
// knows channels, columns or separators: the caller owns the statement and hands in where the bytes
// go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dados {

// Receives the bytes of a formatted statement in order.
using ByteWriter = std::function<void(std::string_view)>;

// The template state of one formatted statement; make a fresh one for each statement.
class TemplateWalk {
 public:
  // Starts the statement; writes nothing.
  explicit TemplateWalk(std::string templateText);

  // Fills the waiting field with the item and writes it with the literal text that surrounds it.
  // Throws FatalError(kIllegalFunctionCall) for an empty template (nothing written) and for a
  // template without any field (after its text is written).
  void fillNumber(int64_t value, const ByteWriter& write);
  void fillDouble(double value, const ByteWriter& write);

 private:
  // Makes a field wait, walking from the beginning when none does; returns its positions.
  int openField(const ByteWriter& write);
  // Writes the literal text after the filled field up to the next field or the end.
  void advanceToNextField(const ByteWriter& write);
  // Writes literal bytes from position_ up to the next "#" (or the end) and stops there.
  void writeLiteralRun(const ByteWriter& write);

  std::string template_;
  size_t position_ = 0;       // where the walk goes on
  int waitingPositions_ = 0;  // positions of the field at position_; 0 when no field waits
};

}  // namespace dados
