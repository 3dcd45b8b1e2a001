// Code page 437 text on a terminal that is written to as lines rather than drawn as a screen (line
// mode, and the lines of a stop before the screen is first cleared).
//
// The terminal's character set is the one of the character type locale, which
// chooseCharacterLocale takes from the environment (C.UTF-8 when the environment names none), as
// the screen does. terminalTextFor passes printable ASCII and the stream's own control bytes (CR,
// LF, BEL) on as they are and every other byte as its code page 437 glyph in that character set
// ("?" for a glyph the set lacks), so no byte of the text can act as a terminal control.
// TerminalTextStream is an OutputStream that does this to everything written through it.
#pragma once

#include <string>
#include <string_view>

#include "console/output_stream.h"

namespace dados {

void chooseCharacterLocale();

std::string terminalTextFor(std::string_view codePage437);

class TerminalTextStream : public OutputStream {
 public:
  // REQUIRES: `out` outlives the stream.
  explicit TerminalTextStream(OutputStream& out) : out_(out) {}

  void write(std::string_view bytes) override { out_.write(terminalTextFor(bytes)); }
  void flush() override { out_.flush(); }

 private:
  OutputStream& out_;
};

}  // namespace dados
