/*
 * Builds the screen texts that the tests expect from the two programs, byte for byte. The opening
 * screens share one frame and differ in title, description, roll and dice lines. Error reports are
 * compared with their address hidden: maskAddresses() is applied to the real output, and
 * reportLine() produces text already in that form.
 */
#include "e2e/transcript.h"

#include <regex>

namespace dados::e2e {
namespace {

// diceLines goes in as it is, so it must already carry its line ends; it holds one line for one
// caller and three for the other.
std::string openingScreen(std::string_view title, std::string_view description,
                          std::string_view roll, std::string_view diceLines) {
  // Example values start at column 29, each line ends with the number's trailing blank.
  return crlfLines({title, "", "Proyecto Dados (dados@example.org)", "", description,
                    "un determinador valor, y el % de obtener ese valor o uno mayor.", "",
                    "Ejemplo:", roll, "\xA8N\xA7 de dados?                3 "}) +
         std::string(diceLines) +
         crlfLines({"\xA8"
                    "Constante a sumar?         -11 ",
                    "", "Pulsar INTRO para terminar y ver los dados grabados",
                    "al final del archivo dados.txt", "", "* * * *"});
}

}  // namespace

std::string maskAddresses(const std::string& text) {
  // Just four upper-case hex digits on each side of the colon match, so 12AB:0F3C is masked while
  // 12ab:0f3c would stay.
  static const std::regex kAddress(" at address [0-9A-F]{4}:[0-9A-F]{4}");
  return std::regex_replace(text, kAddress, " at address ####:####");
}

std::string reportLine(std::string_view message, std::string_view module) {
  return "\r\n" + std::string(message) + " in module " + std::string(module) +
         " at address ####:####\r\n";
}

std::string volmeraOpeningScreen() {
  return openingScreen(
      "VOLMERA v1", "Se tiran y suman varios dados iguales, y se indica el % de obtener",
      "Para realizar la tirada 3d6-11:", crlfLines({"\xA8Tipo de dado?               6 "}));
}

std::string tesquinOpeningScreen() {
  return openingScreen(
      "TESQUIN v1", "Se tiran y suman varios dados, y se indica el % de obtener",
      "Para realizar la tirada 2d10-d6-11:",
      crlfLines({"\xA8Valor del dado n\xA7 1?        10 ", "\xA8Valor del dado n\xA7 2?        10 ",
                 "\xA8Valor del dado n\xA7 3?       -6 "}));
}

}  // namespace dados::e2e
