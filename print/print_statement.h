// Print statements: the only way anything reaches the console or the results file.
//
// A statement is an optional selectChannel, an optional beginTemplate, then items, each followed by
// a separator: kZone (to the next 14-column print zone), kJoin (nothing) or kEnd (a line end; the
// statement is over). A statement that ends with kZone or kJoin stays open until endStatement().
// Items are broken to a new line only by the fit test of the console (width 80); the results file
// has width 255, which means unlimited, so no line of it is ever broken here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "print/template_walk.h"
#include "results_file/channel_table.h"

namespace dados {

enum class Separator { kZone, kJoin, kEnd };

inline constexpr int kZoneWidth = 14;
// The width of a file channel: no fit test, no line is broken.
inline constexpr int kUnlimitedWidth = 255;

// Sign position (blank or "-"), the digits of the magnitude, one trailing blank.
std::string numberText(int64_t value);

// `count` copies of the first character of `text`; throws kIllegalFunctionCall for an empty text or
// a negative count.
std::string repeatChar(int count, std::string_view text);

class Printer : private ByteWriter {
 public:
  // REQUIRES: `console` and `channels` outlive the printer.
  Printer(Console& console, ChannelTable& channels) : console_(console), channels_(channels) {}

  // The rest of this statement goes to that channel (kBadFileNameOrNumber, kBadFileMode).
  void selectChannel(int channel);
  // Starts a formatted statement; its number and double items fill the template's "#" fields.
  void beginTemplate(std::string_view templateText);

  void printText(std::string_view text, Separator separator);
  void printNumber(int64_t value, Separator separator);
  // REQUIRES: a template is active (doubles are printed only into formatted fields).
  void printDouble(double value, Separator separator);

  // Output returns to the console and the template is dropped; writes nothing.
  void endStatement();
  // What is printed to the channel in between is one report block, written to the file whole at
  // endBlock (ChannelTable::beginBlock, endBlock).
  void beginBlock(int channel) { channels_.beginBlock(channel); }
  void endBlock(int channel) { channels_.endBlock(channel); }
  void clearScreen() { console_.clearScreen(); }

  Console& console() { return console_; }

 private:
  int column() const;
  int width() const;
  // To the selected channel; the template walk writes here too.
  void write(std::string_view bytes) override;
  void lineEnd();
  // Writes a line end first when an item of `length` does not fit; tells whether it did.
  bool fitTest(int length);
  void applySeparator(Separator separator);

  Console& console_;
  ChannelTable& channels_;
  FileChannel* file_ = nullptr;  // the selected channel; null for the console
  TemplateWalk template_;        // kept from statement to statement, restarted by each
  bool formatted_ = false;       // this statement has a template
};

}  // namespace dados
