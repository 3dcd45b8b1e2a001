/*
 * Passes output bytes to the screen model and hands the terminal over, drawing pending output
 * before each release so that it is not lost from view.
 */
#include "console/screen_console.h"

namespace dados {

void ScreenConsole::write(std::string_view bytes) {
  for (char byte : bytes) model_.writeConsoleChar(static_cast<uint8_t>(byte));
}

void ScreenConsole::suspend() {
  renderer_.draw(model_);
  renderer_.release();
}

void ScreenConsole::resume() { renderer_.reclaim(); }

void ScreenConsole::finish() {
  model_.blankRow(kScreenRows);
  renderer_.draw(model_);
}

}  // namespace dados
