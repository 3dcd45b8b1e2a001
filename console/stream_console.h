// The console when standard output is not a terminal: code page 437 bytes on a stream.
//
// Every line end (CR or LF) is written as CR LF; the column counts what was written since the last
// line end, and the zone rules still use a width of 80. Clearing the screen writes nothing. A beep
// is one BEL byte, in its place in the stream.
#pragma once

#include "console/console.h"
#include "console/output_stream.h"

namespace dados {

class StreamConsole : public Console {
 public:
  // REQUIRES: `out` outlives the console.
  explicit StreamConsole(OutputStream& out) : out_(out) {}

  int column() const override { return column_; }
  void write(std::string_view bytes) override;
  void clearScreen() override { column_ = 0; }
  void beep() override;
  void flush() override { out_.flush(); }
  void suspend() override { out_.flush(); }
  void resume() override {}

  // The terminal ended the line itself (its echo of a typed answer): the column goes back to 0
  // and nothing is written.
  void lineEndedByTerminal() { column_ = 0; }

 private:
  OutputStream& out_;
  int column_ = 0;
};

}  // namespace dados
