/*
 * Joins a real line console and a real screen console to a string and a counting renderer, so that
 * each test can tell which of the two received the output.
 */
#include "console/deferred_screen_console.h"

#include <gtest/gtest.h>

#include "console/fake_screen_renderer.h"
#include "console/output_stream.h"
#include "console/stream_console.h"

namespace dados {
namespace {

class DeferredScreenConsoleTest : public testing::Test {
 protected:
  // Members are constructed in this order, and console_ keeps references to lines_ and screen_, so
  // it must stay last.
  StringOutputStream bytes_;
  StreamConsole lines_{bytes_};
  ScreenModel model_;
  FakeScreenRenderer renderer_;
  ScreenConsole screen_{model_, renderer_};
  DeferredScreenConsole console_{lines_, screen_};
};

// A stop before the opening screen: its report follows what the terminal showed, nothing drawn.
TEST_F(DeferredScreenConsoleTest, BeforeTheFirstClearOutputRunsAsLinesAndNothingIsDrawn) {
  console_.write("\rPath/File access error\r");
  console_.flush();
  console_.finish();
  EXPECT_EQ(bytes_.text(), "\r\nPath/File access error\r\n");
  EXPECT_EQ(console_.column(), 0);
  EXPECT_EQ(renderer_.draws(), 0);
  EXPECT_EQ(model_.trimmedRow(2), "");
}

TEST_F(DeferredScreenConsoleTest, FromTheFirstClearTheScreenTakesOverAndEndsWithoutTheKeyLine) {
  console_.write("antes");
  console_.clearScreen();
  console_.write("abc");
  EXPECT_EQ(console_.column(), 3);
  console_.flush();
  EXPECT_EQ(renderer_.draws(), 1);
  // The stream keeps only the text from before the clear; "abc" went to the model alone.
  EXPECT_EQ(bytes_.text(), "antes");
  EXPECT_EQ(model_.trimmedRow(1), "abc");
  // A mark put straight into the bottom row, which finish() must blank before its own, second
  // drawing.
  model_.putAt(kScreenRows, 1, '1');
  console_.finish();
  EXPECT_EQ(model_.trimmedRow(kScreenRows), "");
  EXPECT_EQ(model_.trimmedRow(1), "abc");
  EXPECT_EQ(renderer_.draws(), 2);
}

}  // namespace
}  // namespace dados
