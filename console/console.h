// The console: where everything that is not the results file is shown.
//
// Two implementations, chosen once at start from standard output: the 80x25 screen model drawn on
// the terminal (ScreenConsole), and the byte stream of redirected output (StreamConsole). Both keep
// the console column that the print zones and the fit test use.
#pragma once

#include <string_view>

namespace dados {

inline constexpr int kConsoleWidth = 80;
// The console line end: write() makes CR a line end (a stream writes it as CR LF).
inline constexpr std::string_view kConsoleLineEnd = "\r";

class Console {
 public:
  virtual ~Console() = default;

  // Characters already on the current line, 0 at the left edge (80 past the last column).
  virtual int column() const = 0;

  // Writes bytes by the console model: a byte of 32 or above is a glyph, CR and LF are line ends.
  virtual void write(std::string_view bytes) = 0;

  // Blanks the scrolling rows and homes the cursor; the column becomes 0.
  virtual void clearScreen() = 0;

  // Sounds the bell.
  virtual void beep() = 0;

  // Makes everything written so far visible (the screen drawn, the stream flushed).
  virtual void flush() = 0;

  // Hands the terminal to another program and takes it back afterwards (command interpreter).
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

}  // namespace dados
