/*
 * Feeds integers and doubles through template walks and compares the exact bytes that come out. A
 * recorder serves as the byte sink and keeps both the joined text and the separate pieces. Plain
 * statements go through one helper that makes a fresh walk, while the tests of timing, reuse and
 * failure drive a walk directly. The expected strings also pin down rounding and overflow, which
 * the walk leaves to the field formatting functions.
 */
#include "print/template_walk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "stops/error_code.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

using Item = std::variant<int64_t, double>;

// Collects what a walk writes, all of it and piece by piece.
class Recorder : public ByteWriter {
 public:
  void write(std::string_view bytes) override {
    text_ += bytes;
    // The joined text cannot show where one write ended and the next began, nor that an empty
    // write took place.
    pieces_.emplace_back(bytes);
  }
  ByteWriter& writer() { return *this; }
  const std::string& text() const { return text_; }
  const std::vector<std::string>& pieces() const { return pieces_; }

 private:
  std::string text_;
  std::vector<std::string> pieces_;
};

void fill(TemplateWalk& walk, const Item& item, ByteWriter& write) {
  // The alternative held picks the method, so int64_t{2} and 2.0 take different paths even where
  // they print alike.
  if (const auto* number = std::get_if<int64_t>(&item)) {
    walk.fillNumber(*number, write);
  } else {
    walk.fillDouble(std::get<double>(item), write);
  }
}

// The bytes of one formatted statement with a fresh template state.
std::string statement(const std::string& templateText, const std::vector<Item>& items) {
  TemplateWalk walk(templateText);
  Recorder out;
  for (const Item& item : items) fill(walk, item, out.writer());
  return out.text();
}

// A step that throws nothing yields kNone, so a missing failure shows up as a mismatch; exceptions
// of other types pass through to the test framework.
ErrorCode fatalCodeOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const FatalError& error) {
    return error.code();
  }
  return ErrorCode::kNone;
}

// These repeat the text of the report format's row and die-face templates; a change there does not
// reach these tests.
constexpr char kRowTemplate[] = "#### | ### | ###";
constexpr char kRangeTemplate[] = "#### a ###";

struct LineCase {
  const char* templateText;
  std::vector<Item> items;
  std::string expected;
};

// Halves round away from zero: 12.5 gives 13, 0.5 gives 1 and 2.5 gives 3. The minus sign takes a
// position, so -1000 needs five characters in a field of four and gets the "%" in front, which
// lengthens the line. A negative value that rounds to zero keeps its sign (-0.4 gives -0), but
// -0.0 prints as 0.
TEST(TemplateWalk, WholeLines) {
  const std::vector<LineCase> cases = {
      {kRowTemplate, {int64_t{7}, 12.5, 100.0}, "   7 |  13 | 100"},
      {kRowTemplate, {int64_t{-8}, 0.4999, 99.5}, "  -8 |   0 | 100"},
      {kRowTemplate, {int64_t{10000}, 0.5, 1.5}, "%10000 |   1 |   2"},
      {kRowTemplate, {int64_t{100}, 2.5, 33.333333333333336}, " 100 |   3 |  33"},
      {kRangeTemplate, {int64_t{1}, int64_t{6}}, "   1 a   6"},
      {kRangeTemplate, {int64_t{-6}, int64_t{-1}}, "  -6 a  -1"},
      {kRangeTemplate, {int64_t{1}, int64_t{1000}}, "   1 a %1000"},
      {kRangeTemplate, {int64_t{-1000}, int64_t{-1}}, "%-1000 a  -1"},
      // A total past 16 bits and percentages too small for anything but 0.
      {kRowTemplate, {int64_t{32779}, 1e-300, 5e-324}, "%32779 |   0 |   0"},
      // A value no calculation produces takes the exponential form and the line goes on.
      {kRowTemplate, {int64_t{2}, 1e300, 12345678.0}, "   2 | % 10D+299 | % 12D+06"},
      {kRowTemplate, {int64_t{2}, -0.4, -0.0}, "   2 |  -0 |   0"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(statement(c.templateText, c.items), c.expected) << c.expected;
  }
}

TEST(TemplateWalk, FewerItemsThanFieldsStopAfterTheTextOfTheLastFilledField) {
  EXPECT_EQ(statement(kRangeTemplate, {int64_t{1}}), "   1 a ");
  EXPECT_EQ(statement(kRowTemplate, {int64_t{1}, 2.0}), "   1 |   2 | ");
  // Without items not even a template error could arise, since restart only prepares the walk.
  EXPECT_EQ(statement(kRowTemplate, {}), "");
}

TEST(TemplateWalk, MoreItemsThanFieldsStartTheTemplateAgain) {
  EXPECT_EQ(statement(kRowTemplate, {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4}}),
            "   1 |   2 |   3   4 | ");
  // Leading literal text is written again at each new start.
  EXPECT_EQ(statement("<##>", {int64_t{1}, int64_t{2}, int64_t{3}}), "< 1>< 2>< 3>");
  // 12 overflows its single position, but the walk keeps its place because it counts in template
  // offsets, not in bytes written.
  EXPECT_EQ(statement("x=#", {int64_t{5}, int64_t{12}, 1.5}), "x=5x=%12x=2");
}

TEST(TemplateWalk, TextBetweenFieldsIsWrittenAsSoonAsTheItemBeforeIt) {
  TemplateWalk walk("Sum: ### to ## .");
  Recorder out;
  walk.fillNumber(7, out.writer());
  EXPECT_EQ(out.text(), "Sum:   7 to ");
  walk.fillDouble(-3.5, out.writer());
  EXPECT_EQ(out.text(), "Sum:   7 to -4 .");
  walk.fillNumber(9, out.writer());
  EXPECT_EQ(out.text(), "Sum:   7 to -4 .Sum:   9 to ");
  // " ." and "Sum: " touch in the output yet are two writes: the first closes the second field,
  // the other opens the next round.
  EXPECT_EQ(out.pieces(),
            (std::vector<std::string>{"Sum: ", "  7", " to ", "-4", " .", "Sum: ", "  9", " to "}));
}

// One walk serves statement after statement: a restart forgets the waiting field and takes the
// template it is given, the same one or another.
TEST(TemplateWalk, ARestartBeginsTheNextStatementWithItsTemplate) {
  TemplateWalk walk(kRangeTemplate);
  Recorder out;
  walk.fillNumber(1, out);
  // One item has been filled, so the three-position field is waiting; without the reset the 2
  // would come out as "  2" instead of "   2 a ".
  walk.restart(kRangeTemplate);
  walk.fillNumber(2, out);
  walk.fillNumber(3, out);
  walk.restart("<##>");
  walk.fillNumber(4, out);
  walk.restart(kRangeTemplate);
  walk.fillNumber(5, out);
  EXPECT_EQ(out.text(), "   1 a    2 a   3< 4>   5 a ");
  walk.restart("");
  EXPECT_EQ(fatalCodeOf([&] { walk.fillNumber(6, out); }), ErrorCode::kIllegalFunctionCall);
  // The walk stays usable after a throw; only this template adds its text before failing.
  walk.restart("no field");
  EXPECT_EQ(fatalCodeOf([&] { walk.fillNumber(7, out); }), ErrorCode::kIllegalFunctionCall);
  EXPECT_EQ(out.text(), "   1 a    2 a   3< 4>   5 a no field");
}

TEST(TemplateWalk, RunsOfHashAreSingleFields) {
  // Adjacent runs are one field; a field at the very end leaves nothing to write after it.
  EXPECT_EQ(statement("######", {int64_t{42}}), "    42");
  // The third item starts the template again and brings its "-" along, hence the trailing dash.
  EXPECT_EQ(statement("#-#", {int64_t{1}, int64_t{2}, int64_t{3}}), "1-23-");
  EXPECT_EQ(statement("#-#", {int64_t{10}, int64_t{-1}}), "%10-%-1");
}

TEST(TemplateWalk, EmptyTemplateFailsAtTheFirstItemWritingNothing) {
  TemplateWalk walk("");
  Recorder out;
  EXPECT_EQ(fatalCodeOf([&] { walk.fillNumber(1, out.writer()); }),
            ErrorCode::kIllegalFunctionCall);
  EXPECT_EQ(fatalCodeOf([&] { TemplateWalk("").fillDouble(1.0, out.writer()); }),
            ErrorCode::kIllegalFunctionCall);
  // Checking the pieces rather than the text also rules out a write of zero bytes.
  EXPECT_TRUE(out.pieces().empty());
}

TEST(TemplateWalk, TemplateWithoutFieldFailsAfterWritingItsText) {
  TemplateWalk walk("no field | here");
  Recorder out;
  EXPECT_EQ(fatalCodeOf([&] { walk.fillNumber(1, out.writer()); }),
            ErrorCode::kIllegalFunctionCall);
  EXPECT_EQ(out.text(), "no field | here");
  // A second recorder keeps this text apart from what the integer case wrote.
  Recorder doubleOut;
  EXPECT_EQ(fatalCodeOf([&] { TemplateWalk("abc").fillDouble(2.5, doubleOut.writer()); }),
            ErrorCode::kIllegalFunctionCall);
  EXPECT_EQ(doubleOut.text(), "abc");
}

}  // namespace
}  // namespace dados
