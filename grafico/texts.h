// The fixed texts of dados-grafico: its name, help, version line and messages, in Spanish.
#pragma once

#include <string>
#include <string_view>

#include "grafico/distribution.h"
#include "grafico/system.h"

namespace dados::grafico::texts {

// The help, the hint below it and the last-resort memory message spell this name out themselves,
// so a change here must be repeated there.
inline constexpr std::string_view kProgram = "dados-grafico";
// Also written out in the help text.
inline constexpr std::string_view kDefaultFile = "dados.txt";
inline constexpr std::string_view kStandardInput = "-";
// Carries its article because it goes into sentences as it stands: "no se puede leer la entrada
// estándar: ...".
inline constexpr std::string_view kStandardInputName = "la entrada estándar";

// One literal with its own line ends, printed as it is. Descriptions start after 21 columns, and
// their continuation lines are indented by hand to match.
inline constexpr std::string_view kHelp =
    "Uso: dados-grafico [OPCIÓN]... [ARCHIVO | TIRADA]\n"
    "Muestra la probabilidad exacta de cada total de una tirada de dados, con su\n"
    "media, su desviación típica, su mediana y sus percentiles 5 y 95.\n"
    "\n"
    "  ARCHIVO            un archivo de resultados de volmera o tesquin, un gráfico\n"
    "                     por bloque (dados.txt si no se da ninguno; - es la entrada\n"
    "                     estándar)\n"
    "  TIRADA             una tirada como 3d6-11, 2d10-d6-11, 1000d6 o d20+d4+2\n"
    "\n"
    "  --mas              la probabilidad de sacar cada total o más\n"
    "  --menos            la probabilidad de sacar cada total o menos\n"
    "  --grafico          el gráfico aunque la salida no sea un terminal (para\n"
    "                     «less -R»: tan ancho como diga COLUMNS, o 80; tan largo\n"
    "                     como haga falta)\n"
    "  --ascii            el gráfico sólo con caracteres ASCII\n"
    "  --svg ARCHIVO.svg  escribe el gráfico en SVG (si hay varios bloques, uno por\n"
    "                     bloque: ARCHIVO-1.svg, ARCHIVO-2.svg...); el nombre tiene\n"
    "                     que acabar en .svg y nunca es el archivo que se lee\n"
    "  --help             muestra esta ayuda\n"
    "  --version          muestra la versión\n"
    "\n"
    "Sin terminal, escribe una tabla con tabuladores: total, probabilidad,\n"
    "probabilidad de ese total o más y probabilidad de ese total o menos.\n"
    "Estado de salida: 0 si todo fue bien, 1 si se omitió algún bloque dañado,\n"
    "2 si la orden, la tirada o un archivo no sirven, si falta memoria o si no se\n"
    "puede escribir la salida o una imagen.\n";

// Ends its own line, unlike the messages built by the functions below, which leave that to the
// caller.
inline constexpr std::string_view kTryHelp = "Pruebe «dados-grafico --help».\n";

// DADOS_VERSION has to be a macro for a string literal, because it is joined to its neighbours by
// literal concatenation.
inline std::string versionLine() { return std::string(kProgram) + " (dados) " DADOS_VERSION "\n"; }

inline std::string quoted(std::string_view text) { return "«" + std::string(text) + "»"; }

// The messages on standard error, without the program's name in front. The reasons they carry
// come from the readers that found them (roll.h, roll_notation.h, results_file.h).
inline std::string cannotRead(std::string_view name, std::string_view error) {
  // The name is not put in quotes, so it can be a phrase such as kStandardInputName as well as a
  // file name.
  return "no se puede leer " + std::string(name) + ": " + std::string(error);
}
inline std::string cannotWrite(std::string_view path, std::string_view error) {
  return "no se puede escribir " + quoted(path) + ": " + std::string(error);
}
inline std::string notOverwritten(std::string_view path) {
  return "no se escribe " + quoted(path) + ": es el archivo de resultados que se lee";
}
inline std::string noBlocks(std::string_view name) {
  return std::string(name) + " no tiene ningún bloque de resultados";
}
inline std::string skippedBlock(std::string_view name, int damagedLine, int firstLine,
                                std::string_view damage) {
  return std::string(name) + ", línea " + std::to_string(damagedLine) +
         ": se omite el bloque de la línea " + std::to_string(firstLine) + ": " +
         std::string(damage);
}
inline std::string rollNotCounted(std::string_view roll, std::string_view reason) {
  return "la tirada " + std::string(roll) + " no se puede contar: " + std::string(reason);
}
// The reason explains why the argument failed as a roll and sits inside the sentence's
// parentheses, so it should not end with a full stop.
inline std::string neitherFileNorRoll(std::string_view argument, std::string_view reason) {
  return quoted(argument) + " no es un archivo ni una tirada (" + std::string(reason) + ")";
}
// Building this string may itself need memory; kNoMemoryAtAll is a constant that does not.
inline std::string noMemory(std::string_view roll) {
  return "no hay memoria para contar " + std::string(roll);
}
inline std::string noMemoryForBlock(std::string_view name, int firstLine, std::string_view roll) {
  // Reuses noMemory after the place: "dados.txt, línea 4: no hay memoria para contar 3d6".
  return std::string(name) + ", línea " + std::to_string(firstLine) + ": " + noMemory(roll);
}
// Names no roll, unlike noMemoryForBlock, as the block has not been read yet.
inline std::string noMemoryToReadBlock(std::string_view name, int firstLine) {
  return std::string(name) + ", línea " + std::to_string(firstLine) +
         ": no hay memoria para leer el bloque";
}
inline std::string noMemoryToRead(std::string_view name) {
  return "no hay memoria para leer " + std::string(name);
}
// When there is not even memory for a message of its own.
inline constexpr std::string_view kNoMemoryAtAll = "dados-grafico: no hay memoria\n";
inline std::string cannotWriteOut(std::string_view error) {
  return "no se puede escribir en la salida estándar: " + std::string(error);
}

// What a chart shows, after its roll in the title.
inline std::string_view chartKind(ChanceView view) {
  // Each text starts with a separator and holds one "%", right after it. The terminal chart's
  // heading searches for that "%" to drop the separator on narrow lines; without one, its substr
  // would throw std::out_of_range.
  switch (view) {
    case ChanceView::kEach:
      return " · % de cada total";
    case ChanceView::kAtLeast:
      return " · % de ese total o más";
    case ChanceView::kAtMost:
      return " · % de ese total o menos";
  }
  // Reached only by a value outside the enumerators, which reads as the plain view.
  return " · % de cada total";
}

// The title of a block's chart.
inline std::string blockTitle(std::string_view roll, int firstLine) {
  // For example "3d6 (línea 4)". The line goes last, so a title cut to fit loses it before the
  // roll.
  return std::string(roll) + " (línea " + std::to_string(firstLine) + ")";
}

// Lower-case phrases without a full stop, made to follow the colon in cannotRead and the like: "no
// se puede leer dados.txt: no existe". The views point to literals and stay valid for the whole
// run.
inline std::string_view fileErrorText(FileError error) {
  switch (error) {
    case FileError::kNone:
      return "no hay error";
    case FileError::kNotFound:
      return "no existe";
    case FileError::kPermissionDenied:
      return "permiso denegado";
    case FileError::kIsDirectory:
      return "es un directorio";
    case FileError::kNoSpace:
      return "no queda espacio";
    case FileError::kOther:
      return "error de entrada o salida";
  }
  // A value outside the enumerators reads the same as kOther.
  return "error de entrada o salida";
}

}  // namespace dados::grafico::texts
