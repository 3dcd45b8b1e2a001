/*
 * Moves output from the lines to the screen at the first clear, flushing the lines beforehand.
 */
#include "console/deferred_screen_console.h"

namespace dados {

void DeferredScreenConsole::clearScreen() {
  if (!cleared_) {
    lines_.flush();
    cleared_ = true;
  }
  screen_.clearScreen();
}

void DeferredScreenConsole::finish() {
  if (cleared_) {
    screen_.finish();
  } else {
    lines_.flush();
  }
}

}  // namespace dados
