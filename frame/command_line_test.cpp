/*
 * Tests how the arguments are read and what the two answers say, by calling readCommandLine,
 * versionText and helpText directly. The table of arguments goes through requestFor, which
 * supplies the program's name. The help is checked by its start, its end and some landmarks
 * between them, so other wording may change freely, while a separate test limits the width of its
 * lines.
 */
#include "frame/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace dados {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Takes the vector by value because it puts the program's name in front; the table then lists only
// what follows argv[0].
CommandLineRequest requestFor(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "volmera");
  return readCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, OnlyTheTwoOptionsAreReadAndTheFirstDecides) {
  const struct {
    std::vector<const char*> arguments;
    CommandLineRequest request;
  } cases[] = {
      {{}, CommandLineRequest::kRunDialogue},
      {{"foo"}, CommandLineRequest::kRunDialogue},
      {{"-h", "-v", "--HELP", "--help=1", "--versio", "help"}, CommandLineRequest::kRunDialogue},
      {{"--help"}, CommandLineRequest::kShowHelp},
      {{"--version"}, CommandLineRequest::kShowVersion},
      {{"foo", "--version", "bar"}, CommandLineRequest::kShowVersion},
      {{"--help", "--version"}, CommandLineRequest::kShowHelp},
      {{"--version", "--help"}, CommandLineRequest::kShowVersion},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(requestFor(c.arguments), c.request) << c.arguments.size();
  }
}

TEST(CommandLine, TheProgramsNameIsNeverAnOption) {
  const char* argv[] = {"--help"};
  // With argc 1 the scan, which starts at index 1, has nothing to read, although argv[0] spells an
  // option.
  EXPECT_EQ(readCommandLine(1, argv), CommandLineRequest::kRunDialogue);
}

TEST(CommandLine, TheVersionIsTheNameThePackageAndTheVersionOnOneLine) {
  EXPECT_EQ(versionText("tesquin", "2.3.4"), "tesquin (dados) 2.3.4\n");
}

TEST(CommandLine, TheHelpFramesTheProgramsOwnTextsWithTheSharedOnes) {
  // The doubled backslash leaves a backslash and an "n" in the example, not a line feed, so the
  // command stays on one line of the help.
  const ProgramHelp help{"prueba", "Resumen de la prueba.\n", "printf '0\\nn' | prueba"};
  const std::string text = helpText(help);
  EXPECT_THAT(text, StartsWith("Uso: prueba [--help | --version]\n\nResumen de la prueba.\n\n"));
  EXPECT_THAT(text, HasSubstr("por ejemplo:\n  printf '0\\nn' | prueba\n"));
  EXPECT_THAT(text, HasSubstr("dados.txt"));
  EXPECT_THAT(text, HasSubstr("¿Borrar el archivo de datos? [s/n]"));
  for (const char* variable : {"COMSPEC", "VISUAL", "EDITOR", "TERM"}) {
    EXPECT_THAT(text, HasSubstr(variable));
  }
  // The line feed and the indent tie each status to the start of its entry; a bare "1" would also
  // be found inside "128+N".
  for (const char* status : {"\n  0 ", "\n  1 ", "\n  255 ", "\n  128+N "}) {
    EXPECT_THAT(text, HasSubstr(status)) << status;
  }
  EXPECT_THAT(text, EndsWith("\nManual completo: man prueba\n"));
}

// The help is read on an 80-column terminal: no line of the shared text may wrap there.
TEST(CommandLine, EveryLineOfTheHelpFitsEightyColumns) {
  constexpr size_t kTerminalColumns = 80;
  const ProgramHelp help{"prueba", "Resumen.\n", "printf '0\\nn' | prueba"};
  const std::string text = helpText(help);
  // Counts characters, not bytes: "ó" is C3 B3 in UTF-8, where C3 & C0 gives C0 and adds a column,
  // while B3 & C0 gives 80 and adds none.
  size_t columns = 0;
  int line = 1;
  for (const char c : text) {
    if (c == '\n') {
      ++line;
      columns = 0;
      continue;
    }
    // A UTF-8 continuation byte adds no column.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
    EXPECT_LE(columns, kTerminalColumns) << "line " << line;
    // Stops at the first line that is too wide; otherwise each further character of it would
    // report a failure of its own.
    if (columns > kTerminalColumns) return;
  }
}

}  // namespace
}  // namespace dados
