/*
 * Checks the parser through the struct it returns: first lines that are accepted, then lines that
 * are refused. Messages are compared whole, so rewording one in the parser means changing it here
 * as well.
 */
#include "grafico/command_line.h"

#include <gtest/gtest.h>

namespace dados::grafico {
namespace {

TEST(CommandLineTest, OptionsAndTheArgument) {
  const CommandLine line =
      parseCommandLine({"--ascii", "--mas", "--svg", "a.svg", "--grafico", "-d6+3"});
  EXPECT_EQ(line.error, "");
  EXPECT_TRUE(line.options.ascii);
  EXPECT_TRUE(line.options.chart);
  EXPECT_EQ(line.options.view, ChanceView::kAtLeast);
  EXPECT_EQ(line.options.svgPath, "a.svg");
  EXPECT_EQ(line.options.argument, "-d6+3");
  EXPECT_FALSE(line.options.help);

  // Here the argument comes before the options, which must still be read: just "--" ends them. The
  // expectations on chart and view check that options not given keep their defaults.
  const CommandLine assigned = parseCommandLine({"-", "--svg=b.svg", "--help", "--version"});
  EXPECT_EQ(assigned.options.argument, "-");
  EXPECT_EQ(assigned.options.svgPath, "b.svg");
  EXPECT_TRUE(assigned.options.help);
  EXPECT_TRUE(assigned.options.version);
  EXPECT_FALSE(assigned.options.chart);
  EXPECT_EQ(assigned.options.view, ChanceView::kEach);
  EXPECT_EQ(parseCommandLine({"--menos", "--menos"}).options.view, ChanceView::kAtMost);

  // No arguments is a valid line, and the argument is then absent rather than an empty string.
  const CommandLine empty = parseCommandLine({});
  EXPECT_EQ(empty.error, "");
  EXPECT_EQ(empty.options.argument, std::nullopt);
  EXPECT_EQ(parseCommandLine({"--", "--mas"}).options.argument, "--mas");
}

TEST(CommandLineTest, Errors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // The cases cover a missing name in its three forms, an extension compared with regard to case,
  // and a conflict found even with a roll between the two options.
  const Case cases[] = {
      {{"--svg"}, "falta el nombre del archivo SVG tras --svg"},
      {{"--svg="}, "falta el nombre del archivo SVG tras --svg"},
      {{"--svg", ""}, "falta el nombre del archivo SVG tras --svg"},
      {{"--svg", "dados.txt"}, "el nombre del archivo SVG «dados.txt» no acaba en .svg"},
      {{"--svg=2d12"}, "el nombre del archivo SVG «2d12» no acaba en .svg"},
      {{"--svg", "t.SVG"}, "el nombre del archivo SVG «t.SVG» no acaba en .svg"},
      {{"--grande"}, "la opción «--grande» no existe"},
      {{"3d6", "2d6"}, "sobra «2d6»: se lee un solo archivo o una sola tirada"},
      {{"--mas", "--menos"}, "--mas y --menos no se pueden dar a la vez"},
      {{"--menos", "3d6", "--mas"}, "--mas y --menos no se pueden dar a la vez"},
  };
  for (const Case& c : cases) EXPECT_EQ(parseCommandLine(c.args).error, c.error);
}

}  // namespace
}  // namespace dados::grafico
