// The console when standard output is a terminal: the 80x25 screen model, drawn by a renderer.
//
// Output changes the model only; flush() has the renderer draw it, so the terminal is updated once
// before every wait for a key rather than once per byte.
#pragma once

#include "console/console.h"
#include "console/screen_model.h"

namespace dados {

// Draws a ScreenModel on a real terminal (ncurses) or records it (tests).
class ScreenRenderer {
 public:
  virtual ~ScreenRenderer() = default;
  virtual void draw(const ScreenModel& model) = 0;
  virtual void beep() = 0;
  // Gives the terminal back to its normal mode, and takes it again (redrawing everything).
  virtual void release() = 0;
  virtual void reclaim() = 0;
};

class ScreenConsole : public Console {
 public:
  // REQUIRES: `model` and `renderer` outlive the console.
  ScreenConsole(ScreenModel& model, ScreenRenderer& renderer)
      : model_(model), renderer_(renderer) {}

  int column() const override { return model_.cursorColumn() - 1; }
  void write(std::string_view bytes) override;
  void clearScreen() override { model_.clearScrollArea(); }
  void beep() override { renderer_.beep(); }
  void flush() override { renderer_.draw(model_); }
  void suspend() override;
  void resume() override;
  // The end of the run: row 25 (the function-key line) is blanked and the screen drawn a last
  // time, so that no row of it is left for the shell to write into.
  void finish();

  ScreenModel& model() { return model_; }

 private:
  ScreenModel& model_;
  ScreenRenderer& renderer_;
};

}  // namespace dados
