// What the mixed-dice program says of itself in its help text (UTF-8, for the Linux terminal).
#pragma once

#include "frame/command_line.h"

namespace dados {

inline constexpr ProgramHelp kMixedDiceHelp{
    "tesquin",
    "Cuenta de forma exacta todos los resultados de varios dados dados uno a uno,\n"
    "cada uno sumado o restado, más una constante, por ejemplo la tirada\n"
    "2d10-d6-11. Pregunta el número de dados, el valor de cada dado (V > 0: un dado\n"
    "de caras 1 a V que se suma; V < 0: uno de -V caras que se resta) y la\n"
    "constante a sumar.\n",
    "printf '3\\n10\\n10\\n-6\\n-11\\n0\\nn' | tesquin > salida.txt",
};

}  // namespace dados
