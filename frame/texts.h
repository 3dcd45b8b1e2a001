// The dialogue texts that both programs share, as code page 437 bytes.
#pragma once

#include <string_view>

namespace dados::texts {

// "¿" 0xA8, "º" 0xA7, "ñ" 0xA4.
inline constexpr std::string_view kDiceCountQuestion = "\xA8N\xA7 de dados";
inline constexpr std::string_view kConstantQuestion =
    "\xA8"
    "Constante a sumar";
inline constexpr std::string_view kProcessing = "Procesando tiradas...";
inline constexpr std::string_view kResultsAppended =
    "** Resultados a\xA4"
    "adidos al archivo **";
inline constexpr std::string_view kDeleteQuestion =
    "\xA8"
    "Borrar el archivo de datos? [s/n]";
inline constexpr std::string_view kDeleteAnswer = "s";

inline constexpr std::string_view kResultsFileName = "dados.txt";
inline constexpr int kResultsChannel = 1;
inline constexpr std::string_view kEditorCommand = "edit ";
// On standard error after the terminal is restored (frame/closing_note.h), when another program's
// lock refused the file: "Otro programa (proceso 1234) tiene abierto dados.txt.", without the
// process when unknown; when part of a block stayed in the file: "Queda en dados.txt parte de un
// bloque, " and why.
inline constexpr std::string_view kLockNoteStart = "Otro programa";
inline constexpr std::string_view kLockNoteProcess = " (proceso ";
inline constexpr std::string_view kLockNoteHolds = " tiene abierto ";
inline constexpr std::string_view kRemnantNoteStart = "Queda en dados.txt parte de un bloque, ";
inline constexpr std::string_view kRemnantFollowedByOther =
    "seguida de lo que otro programa ha escrito en el archivo";
inline constexpr std::string_view kRemnantUncut = "que no se ha podido quitar";
inline constexpr std::string_view kNoteEnd = ".\n";

inline constexpr std::string_view kCreditLine = "Proyecto Dados (dados@example.org)";
inline constexpr std::string_view kDescriptionLine2 =
    "un determinador valor, y el % de obtener ese valor o uno mayor.";
inline constexpr std::string_view kExampleHeading = "Ejemplo:";
inline constexpr std::string_view kExampleDiceCount = "\xA8N\xA7 de dados?";
inline constexpr std::string_view kExampleConstant =
    "\xA8"
    "Constante a sumar?";
inline constexpr std::string_view kInstructions =
    "Pulsar INTRO para terminar y ver los dados grabados";
inline constexpr std::string_view kInstructionsFile = "al final del archivo ";
inline constexpr std::string_view kSeparatorLine = "* * * *";

}  // namespace dados::texts
