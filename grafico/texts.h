// The fixed texts of dados-grafico: its name, help, version line and messages, in Spanish.
#pragma once

#include <string>
#include <string_view>

#include "grafico/system.h"

namespace dados::grafico::texts {

inline constexpr std::string_view kProgram = "dados-grafico";
inline constexpr std::string_view kDefaultFile = "dados.txt";
inline constexpr std::string_view kStandardInput = "-";
inline constexpr std::string_view kStandardInputName = "la entrada estándar";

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
    "  --ascii            el gráfico sólo con caracteres ASCII\n"
    "  --svg ARCHIVO.svg  escribe el gráfico en SVG (si hay varios bloques, uno por\n"
    "                     bloque: ARCHIVO-1.svg, ARCHIVO-2.svg...)\n"
    "  --help             muestra esta ayuda\n"
    "  --version          muestra la versión\n"
    "\n"
    "Sin terminal, escribe una tabla con tabuladores: total, probabilidad y\n"
    "probabilidad de ese total o más.\n"
    "Estado de salida: 0 si todo fue bien, 1 si se omitió algún bloque dañado,\n"
    "2 si la orden, la tirada o un archivo no sirven.\n";

inline constexpr std::string_view kTryHelp = "Pruebe «dados-grafico --help».\n";

inline std::string versionLine() { return std::string(kProgram) + " (dados) " DADOS_VERSION "\n"; }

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
  return "error de entrada o salida";
}

}  // namespace dados::grafico::texts
