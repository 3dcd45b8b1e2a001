// What the equal-dice program says of itself in its help text (UTF-8, for the Linux terminal).
#pragma once

#include "frame/command_line.h"

namespace dados {

inline constexpr ProgramHelp kEqualDiceHelp{
    "volmera",
    "Cuenta de forma exacta todos los resultados de N dados iguales de T caras más\n"
    "una constante, por ejemplo la tirada 3d6-11. Pregunta el número de dados, el\n"
    "tipo de dado (sus caras) y la constante a sumar.\n",
    "printf '3\\n6\\n-11\\n0\\nn' | volmera > salida.txt",
};

}  // namespace dados
