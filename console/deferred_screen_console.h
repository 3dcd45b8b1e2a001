// The console of a terminal drawn as a screen, from before the program first clears it.
//
// Until the first clearScreen the output runs as lines (`lines`) on from where the terminal's
// cursor stands, below what the terminal already shows, and nothing is drawn; so a stop before the
// opening screen writes its report under the user's earlier output and leaves that in place. The
// first clearScreen hands over to the screen model (`screen`) for good.
#pragma once

#include "console/console.h"
#include "console/screen_console.h"

namespace dados {

class DeferredScreenConsole : public Console {
 public:
  // REQUIRES: both outlive the console; questions are asked only after the first clearScreen.
  DeferredScreenConsole(Console& lines, ScreenConsole& screen) : lines_(lines), screen_(screen) {}

  int column() const override { return current().column(); }
  void write(std::string_view bytes) override { current().write(bytes); }
  void clearScreen() override;
  void beep() override { current().beep(); }
  void flush() override { current().flush(); }
  void suspend() override { current().suspend(); }
  void resume() override { current().resume(); }

  // The end of the run: the screen's last drawing (ScreenConsole::finish), or the lines flushed.
  void finish();
  bool screenTaken() const { return cleared_; }

 private:
  Console& current() const { return cleared_ ? static_cast<Console&>(screen_) : lines_; }

  Console& lines_;
  ScreenConsole& screen_;
  bool cleared_ = false;
};

}  // namespace dados
