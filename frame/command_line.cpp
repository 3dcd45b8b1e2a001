/*
 * Sorts the arguments into one of three requests, then composes and writes the answer to the two
 * that need no dialogue. readCommandLine only compares strings and touches nothing else; a result
 * other than kRunDialogue is what answerOnStandardOutput accepts. That function picks helpText or
 * versionText, writes the finished string in one call and turns the stream's error into the exit
 * status.
 */
#include "frame/command_line.h"

#include <unistd.h>

#include "console/output_stream.h"
#include "results_file/file_error_code.h"
#include "stops/error_code.h"

namespace dados {
namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";
constexpr std::string_view kPackageName = "dados";
// The exit status of an answer that could not be written, as other command-line tools give it.
constexpr int kWriteFailedStatus = 1;
constexpr std::string_view kWriteFailed = ": no se puede escribir en la salida estándar: ";

// The part of the help text that both programs share, after the program's own summary.
constexpr std::string_view kSharedHelp =
    "Cada cálculo añade un informe al final del archivo dados.txt del directorio\n"
    "actual: para cada suma posible, el % de tiradas que dan exactamente esa suma\n"
    "(% =) y el % de las que dan esa suma o una mayor (%>=).\n"
    "\n"
    "Un número de dados 0 o negativo (o INTRO solo) termina: el programa abre\n"
    "dados.txt con la orden «edit dados.txt» (el lanzador edit del programa abre el\n"
    "editor del usuario en el terminal) y después pregunta\n"
    "«¿Borrar el archivo de datos? [s/n]»: s o S borra el archivo, cualquier otra\n"
    "tecla lo conserva.\n"
    "\n"
    "Las respuestas pueden llegar por una tubería y la salida puede ir a un archivo\n"
    "(en la página de códigos 437, con fin de línea CR LF), por ejemplo:\n";

// Ends in "man " with no line end because helpText appends the program's name and the line feed.
constexpr std::string_view kOptionsAndEnvironment =
    "\n"
    "Opciones:\n"
    "  --help      muestra esta ayuda y termina\n"
    "  --version   muestra el nombre y la versión y termina\n"
    "Cualquier otro argumento se ignora.\n"
    "\n"
    "Entorno:\n"
    "  COMSPEC     el intérprete que ejecuta «edit dados.txt» (vacío o sin definir:\n"
    "              /bin/sh)\n"
    "  VISUAL, EDITOR\n"
    "              el editor que abre edit (si no, sensible-editor, nano o vi, o un\n"
    "              paginador; sin terminal, solo VISUAL o EDITOR)\n"
    "  TERM        el tipo de terminal; sin control del cursor, el diálogo va en\n"
    "              modo de líneas\n"
    "\n"
    "Estado de salida:\n"
    "  0           fin normal, o Ctrl-C mientras se escribe una respuesta\n"
    "  1           --help o --version no pudo escribir su respuesta\n"
    "  255         error fatal, con su informe (como «Disk full» u «Out of memory»)\n"
    "  128+N       terminado por la señal N (SIGTERM, SIGHUP, SIGQUIT...)\n"
    "En todos los casos se conservan en dados.txt los bloques ya escritos.\n"
    "\n"
    "Manual completo: man ";

}  // namespace

CommandLineRequest readCommandLine(int argc, const char* const* argv) {
  // Starts at 1 to pass over the program's name; with no further arguments the loop is not entered
  // and the dialogue is chosen.
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    // The whole argument must match: "--help=1" equals neither option, so the scan goes on to the
    // next one.
    if (argument == kHelpOption) return CommandLineRequest::kShowHelp;
    if (argument == kVersionOption) return CommandLineRequest::kShowVersion;
  }
  return CommandLineRequest::kRunDialogue;
}

std::string helpText(const ProgramHelp& help) {
  std::string text = "Uso: ";
  text += help.name;
  text += " [--help | --version]\n\n";
  text += help.summary;
  // The summary brings its own line end, so this one makes the blank line before the shared
  // paragraphs.
  text += '\n';
  text += kSharedHelp;
  // kSharedHelp ends with "por ejemplo:" and a line feed, so the example has to follow it
  // directly, indented like the option lists.
  text += "  ";
  text += help.example;
  text += '\n';
  text += kOptionsAndEnvironment;
  text += help.name;
  text += '\n';
  return text;
}

std::string versionText(std::string_view name, std::string_view version) {
  std::string text(name);
  text += " (";
  text += kPackageName;
  text += ") ";
  text += version;
  text += '\n';
  return text;
}

int answerOnStandardOutput(CommandLineRequest request, const ProgramHelp& help) {
  FdOutputStream out(STDOUT_FILENO);
  // Whatever is not kShowHelp gets the version text, kRunDialogue included, which is why the
  // caller must have ruled that one out.
  out.write(request == CommandLineRequest::kShowHelp ? helpText(help)
                                                     : versionText(help.name, DADOS_VERSION));
  // The error is read after the flush, so that a failure met while flushing counts too; read
  // earlier, it could give status 0 for an answer that never arrived.
  out.flush();
  if (out.error() == 0) return 0;
  std::string message(help.name);
  message += kWriteFailed;
  message += messageText(fileErrorCode(out.error(), FileStep::kWrite));
  message += '\n';
  FdOutputStream error(STDERR_FILENO);
  error.write(message);
  return kWriteFailedStatus;
}

}  // namespace dados
