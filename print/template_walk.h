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
#include <string>
#include <string_view>
#include <vector>

namespace dados {

// Receives the bytes of a formatted statement in order, one piece (a literal run or a field's text)
// per call.
class ByteWriter {
 public:
  virtual void write(std::string_view bytes) = 0;

 protected:
  ~ByteWriter() = default;
};

// The template state of one formatted statement; restart it (or make a fresh one) for each
// statement. A template is taken apart into its fields once, and again only when a statement
// brings a different one.
class TemplateWalk {
 public:
  // No template yet: the empty one.
  TemplateWalk() = default;
  // Starts the statement; writes nothing.
  explicit TemplateWalk(std::string_view templateText) { restart(templateText); }

  // Starts a new statement with this template (a private copy); writes nothing.
  void restart(std::string_view templateText);

  // Fills the waiting field with the item and writes it with the literal text that surrounds it.
  // Throws FatalError(kIllegalFunctionCall) for an empty template (nothing written) and for a
  // template without any field (after its text is written).
  void fillNumber(int64_t value, ByteWriter& out);
  void fillDouble(double value, ByteWriter& out);

 private:
  // A run of "#" and the literal text after it, up to the next field or the end.
  struct Field {
    size_t start;
    int positions;
    size_t literalEnd;
  };

  // Finds the leading literal text and the fields of template_.
  void takeApart();
  // The waiting field, walking from the beginning when none waits.
  const Field& openField(ByteWriter& out);
  // Writes the literal text after the filled field; the next field (or none) waits.
  void closeField(const Field& field, ByteWriter& out);
  void writeLiteral(size_t begin, size_t end, ByteWriter& out) const;

  std::string template_;
  size_t leadingEnd_ = 0;  // the literal text before the first field ends here
  std::vector<Field> fields_;
  size_t waiting_ = 0;  // 1 + the index of the waiting field; 0 when none waits
};

}  // namespace dados
