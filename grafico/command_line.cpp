/*
 * Reads the arguments once, from left to right, filling Options as it goes. The first problem ends
 * the reading: its message goes into `error` and the line is returned at once, with whatever
 * options came before it still set. Callers therefore have to look at `error` before using
 * `options`.
 */
#include "grafico/command_line.h"

namespace dados::grafico {
namespace {

constexpr std::string_view kSvgOption = "--svg";
constexpr std::string_view kSvgAssignment = "--svg=";
constexpr std::string_view kSvgExtension = ".svg";

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  Options& options = line.options;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg.starts_with("--")) {
      if (arg == "--") {
        optionsEnded = true;
      } else if (arg == "--ascii") {
        options.ascii = true;
      } else if (arg == "--grafico") {
        options.chart = true;
      } else if (arg == "--mas" || arg == "--menos") {
        const ChanceView view = arg == "--mas" ? ChanceView::kAtLeast : ChanceView::kAtMost;
        // kEach doubles as "not given yet", so "--menos --menos" passes and just the opposite
        // option fails.
        if (options.view != ChanceView::kEach && options.view != view) {
          line.error = "--mas y --menos no se pueden dar a la vez";
          return line;
        }
        options.view = view;
      } else if (arg == "--help") {
        options.help = true;
      } else if (arg == "--version") {
        options.version = true;
      } else if (arg == kSvgOption || arg.starts_with(kSvgAssignment)) {
        // The next argument is consumed as the name whatever it looks like: "--svg --ascii" fails
        // on the extension and does not turn ascii on. With "--svg" last, the path stays empty and
        // the check below reports it.
        std::string path = arg == kSvgOption ? (i + 1 < args.size() ? args[++i] : "")
                                             : arg.substr(kSvgAssignment.size());
        if (path.empty()) {
          line.error = "falta el nombre del archivo SVG tras --svg";
          return line;
        }
        // Neither the results file nor a roll forgotten after --svg is taken for a picture's name.
        if (!path.ends_with(kSvgExtension)) {
          line.error = "el nombre del archivo SVG «" + path + "» no acaba en .svg";
          return line;
        }
        options.svgPath = path;
      } else {
        line.error = "la opción «" + arg + "» no existe";
        return line;
      }
    } else if (options.argument) {
      line.error = "sobra «" + arg + "»: se lee un solo archivo o una sola tirada";
      return line;
    } else {
      // An empty string counts as the argument too, since the check above tests presence, not
      // content.
      options.argument = arg;
    }
  }
  return line;
}

}  // namespace dados::grafico
