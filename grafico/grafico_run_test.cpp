#include "grafico/grafico_run.h"

#include <gtest/gtest.h>

#include <new>

#include "grafico/fake_system.h"

namespace dados::grafico {
namespace {

// Two blocks as the programs write them: 2d2 (lines 1 .. 11) and d2-d2 with K = 1 (from 12).
const std::string kTwoBlocks =
    "------------------------\r\nDados:         2 d 2 \r\n------------------------\r\n\r\n"
    "Suma | % = | %>=\r\n-----+-----+-----\r\n   2 |  25 | 100\r\n   3 |  50 |  75\r\n"
    "   4 |  25 |  25\r\n\r\n\r\n"
    "------------------------\r\nDados:         2 \r\n------------------------\r\n\r\n"
    " d2              1 a   2\r\n-d2             -2 a  -1\r\n\r\n"
    "Constante a sumar:           1 \r\n\r\nSuma | % = | %>=\r\n-----+-----+-----\r\n"
    "   0 |  25 | 100\r\n   1 |  50 |  75\r\n   2 |  25 |  25\r\n\r\n\r\n";

const std::string k2d2Table = "# 2d2\n2\t0.25\t1\t0.25\n3\t0.5\t0.75\t0.75\n4\t0.25\t0.25\t1\n";
const std::string kListTable =
    "# d2-d2+1\n0\t0.25\t1\t0.25\n1\t0.5\t0.75\t0.75\n2\t0.25\t0.25\t1\n";

class GraficoRunTest : public ::testing::Test {
 protected:
  int run(std::vector<std::string> args) { return runGrafico(args, system_, pipe_); }

  FakeSystem system_;
  TerminalInfo pipe_{false, Charset::kUtf8, 80, 24};
  TerminalInfo terminal_{true, Charset::kUtf8, 80, 24};
};

TEST_F(GraficoRunTest, EveryBlockOfTheResultsFileInTurn) {
  system_.files["dados.txt"] = kTwoBlocks;
  EXPECT_EQ(run({}), kStatusDone);
  EXPECT_EQ(system_.out, k2d2Table + "\n" + kListTable);
  EXPECT_EQ(system_.err, "");
  EXPECT_TRUE(system_.written.empty());

  system_.out.clear();
  system_.standardInput = kTwoBlocks;
  EXPECT_EQ(run({"-"}), kStatusDone);
  EXPECT_EQ(system_.out, k2d2Table + "\n" + kListTable);
}

TEST_F(GraficoRunTest, ADamagedBlockIsNamedAndSkipped) {
  std::string damaged = kTwoBlocks;
  damaged.replace(damaged.find("Dados:         2 d 2"), 20, "Dados:         2 d x");
  system_.files["dados.txt"] = damaged;
  EXPECT_EQ(run({"dados.txt"}), kStatusSkipped);
  EXPECT_EQ(system_.out, kListTable);
  EXPECT_EQ(system_.err,
            "dados-grafico: «dados.txt», línea 2: se omite el bloque de la línea 1: el número de "
            "caras no es un número de 1 en adelante\n");
  EXPECT_TRUE(system_.written.empty());
}

TEST_F(GraficoRunTest, AFileThatCannotBeRead) {
  struct Case {
    std::vector<std::string> args;
    FileError error;
    std::string message;
  };
  const Case cases[] = {
      {{}, FileError::kNotFound, "dados-grafico: no se puede leer «dados.txt»: no existe\n"},
      {{"otro.txt"},
       FileError::kNotFound,
       "dados-grafico: no se puede leer «otro.txt»: no existe\n"},
      {{"x"},
       FileError::kPermissionDenied,
       "dados-grafico: no se puede leer «x»: permiso denegado\n"},
      {{"d"}, FileError::kIsDirectory, "dados-grafico: no se puede leer «d»: es un directorio\n"},
      {{"e"},
       FileError::kOther,
       "dados-grafico: no se puede leer «e»: error de entrada o salida\n"},
      {{"-"},
       FileError::kOther,
       "dados-grafico: no se puede leer la entrada estándar: error de entrada o salida\n"},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    if (c.error != FileError::kNotFound) system.readErrors[c.args[0]] = c.error;
    system.standardInputError = c.error;
    EXPECT_EQ(runGrafico(c.args, system, pipe_), kStatusFailed);
    EXPECT_EQ(system.err, c.message);
    EXPECT_EQ(system.out, "");
  }
}

TEST_F(GraficoRunTest, AFileWithoutBlocksShowsNothing) {
  system_.files["vacio.txt"] = "\r\n";
  EXPECT_EQ(run({"vacio.txt"}), kStatusDone);
  EXPECT_EQ(system_.err, "dados-grafico: «vacio.txt» no tiene ningún bloque de resultados\n");
  EXPECT_EQ(system_.out, "");
}

TEST_F(GraficoRunTest, ARollOnTheCommandLine) {
  EXPECT_EQ(run({"2d2"}), kStatusDone);
  EXPECT_EQ(system_.out, k2d2Table);
  // A file of that name is read instead.
  system_.out.clear();
  system_.files["2d2"] = kTwoBlocks;
  EXPECT_EQ(run({"2d2"}), kStatusDone);
  EXPECT_EQ(system_.out, k2d2Table + "\n" + kListTable);
}

TEST_F(GraficoRunTest, BadRollsAndCommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"3d"},
       "dados-grafico: «3d» no es un archivo ni una tirada (falta el número de caras tras la «d» "
       "de la posición 2)\n"},
      {{"d0"},
       "dados-grafico: «d0» no es un archivo ni una tirada (un dado necesita al menos una "
       "cara)\n"},
      {{"2x6"},
       "dados-grafico: «2x6» no es un archivo ni una tirada (no se esperaba «x» en la "
       "posición 2)\n"},
      {{"9000d6"},
       "dados-grafico: la tirada 9000d6 no se puede contar: la tirada tiene 45001 "
       "totales posibles; como mucho 8192\n"},
      {{"3d6+40000"},
       "dados-grafico: la tirada 3d6+40000 no se puede contar: la constante 40000 "
       "no está entre -32768 y 32767\n"},
      {{"--svg"},
       "dados-grafico: falta el nombre del archivo SVG tras --svg\n"
       "Pruebe «dados-grafico --help».\n"},
      {{"4d6k5"},
       "dados-grafico: «4d6k5» no es un archivo ni una tirada («4d6k5» guarda 5 dados, pero "
       "sólo se tiran 4)\n"},
      {{"4d6k0"},
       "dados-grafico: «4d6k0» no es un archivo ni una tirada («4d6k0» no guarda ningún dado)\n"},
      {{"d6!!"},
       "dados-grafico: «d6!!» no es un archivo ni una tirada («d6!!»: un dado que explota lleva "
       "un solo «!»)\n"},
      {{"10d10>=11"},
       "dados-grafico: «10d10>=11» no es un archivo ni una tirada («10d10>=11»: el objetivo 11 "
       "no está entre 1 y 10, las caras del dado)\n"},
      {{"3d6", "vs"},
       "dados-grafico: falta una tirada tras «vs»\nPruebe «dados-grafico --help».\n"},
      {{"3d6 vs"},
       "dados-grafico: «3d6 vs» no es un archivo ni una tirada (no se esperaba « » en la "
       "posición 4)\n"},
      {{"3d6", "vs", "2d"},
       "dados-grafico: «2d» no es una tirada (falta el número de caras tras la «d» de la "
       "posición 2)\n"},
      {{"3d6", "dados.txt"},
       "dados-grafico: «dados.txt» no es una tirada (falta el número de caras tras la «d» de la "
       "posición 1)\n"},
      {{"1001d6k1", "3d6"},
       "dados-grafico: la tirada 1001d6k1 no se puede contar: el grupo 1001d6k1 tiene 1001 "
       "dados; un grupo que guarda o quita dados tiene como mucho 1000\n"},
      {{"3d6", "101d6!"},
       "dados-grafico: la tirada 101d6! no se puede contar: la tirada tiene 101 dados que "
       "explotan; como mucho 100\n"},
      {{"d4", "d6", "d8", "d10", "d12"},
       "dados-grafico: sobra «d12»: se comparan como mucho 4 tiradas\n"
       "Pruebe «dados-grafico --help».\n"},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    EXPECT_EQ(runGrafico(c.args, system, pipe_), kStatusFailed);
    EXPECT_EQ(system.err, c.message);
    EXPECT_EQ(system.out, "");
  }
}

TEST_F(GraficoRunTest, RollsComparedInOneTableOrOnePicture) {
  // d2 against d4: of the 8 pairs, 1 higher (2 over 1), 2 equal, 5 lower.
  EXPECT_EQ(run({"d2", "vs", "d4"}), kStatusDone);
  EXPECT_EQ(system_.out,
            "# d2 · d4\n"
            "1\t0.5\t1\t0.5\t0.25\t1\t0.25\n"
            "2\t0.5\t0.5\t1\t0.25\t0.75\t0.5\n"
            "3\t0\t0\t1\t0.25\t0.5\t0.75\n"
            "4\t0\t0\t1\t0.25\t0.25\t1\n"
            "# d2 frente a d4: mayor 0.125 · igual 0.25 · menor 0.625\n");
  EXPECT_EQ(system_.err, "");

  FakeSystem three;
  EXPECT_EQ(runGrafico({"--svg", "c.svg", "3d6", "2d10", "d6!"}, three, pipe_), kStatusDone);
  ASSERT_EQ(three.written.size(), 1u);
  EXPECT_EQ(three.written[0].first, "c.svg");
  const std::string& svg = three.written[0].second;
  EXPECT_NE(svg.find("<title>3d6 · 2d10 · d6! · % de cada total</title>"), std::string::npos);
  EXPECT_NE(svg.find("3d6 frente a 2d10: mayor 42.4167% · igual 7.58333% · menor 50%"),
            std::string::npos);
  EXPECT_NE(svg.find("3d6 frente a d6!: mayor"), std::string::npos);
  EXPECT_NE(svg.find("resto sin contar, más de 71"), std::string::npos);
  EXPECT_EQ(three.out, "");

  FakeSystem chart;
  EXPECT_EQ(runGrafico({"--mas", "--ascii", "2d20kh1", "2d20kl1"}, chart, terminal_), kStatusDone);
  EXPECT_TRUE(chart.out.starts_with("2d20k1; 2d20kl1 - % de ese total o mas\n"));
  EXPECT_NE(chart.out.find("\n2d20k1 frente a 2d20kl1: mayor 81.6%; igual 3.3%; menor 15.1%\n"),
            std::string::npos);
}

TEST_F(GraficoRunTest, HelpAndVersion) {
  EXPECT_EQ(run({"--help"}), kStatusDone);
  EXPECT_TRUE(system_.out.starts_with("Uso: dados-grafico [OPCIÓN]... [ARCHIVO | TIRADA]\n"));
  // The notation of every rule, and the limits.
  for (const std::string_view listed :
       {"4d6k3", "4d6kh3", "4d6kl3", "4d6d1", "4d6dl1", "4d6dh1", "10d10>=7", "10d10<=2", "d6!",
        "TIRADA [vs] TIRADA", "hasta 4 tiradas", "8192 totales", "1000 dados", "100 dados"}) {
    EXPECT_NE(system_.out.find(listed), std::string::npos) << listed;
  }
  system_.out.clear();
  EXPECT_EQ(run({"--version"}), kStatusDone);
  EXPECT_EQ(system_.out, "dados-grafico (dados) " DADOS_VERSION "\n");
}

TEST_F(GraficoRunTest, OnATerminalTheChart) {
  system_.files["dados.txt"] = kTwoBlocks;
  EXPECT_EQ(runGrafico({"--ascii"}, system_, terminal_), kStatusDone);
  EXPECT_TRUE(system_.out.starts_with("2d2 (linea 1) - % de cada total\n2 |"));
  EXPECT_NE(system_.out.find("\n\nd2-d2+1 (linea 12) - % de cada total\n0 |"), std::string::npos);
  EXPECT_EQ(system_.err, "");
}

TEST_F(GraficoRunTest, SvgFilesNumberedPerBlock) {
  system_.files["dados.txt"] = kTwoBlocks;
  EXPECT_EQ(run({"--svg", "t.svg"}), kStatusDone);
  ASSERT_EQ(system_.written.size(), 2u);
  EXPECT_EQ(system_.written[0].first, "t-1.svg");
  EXPECT_NE(system_.written[0].second.find("<title>2d2 (línea 1) · % de cada total</title>"),
            std::string::npos);
  EXPECT_EQ(system_.written[1].first, "t-2.svg");
  EXPECT_EQ(system_.out, "");

  FakeSystem single;
  EXPECT_EQ(runGrafico({"--svg=u.svg", "--mas", "3d6"}, single, pipe_), kStatusDone);
  ASSERT_EQ(single.written.size(), 1u);
  EXPECT_EQ(single.written[0].first, "u.svg");
  EXPECT_NE(single.written[0].second.find("3d6 · % de ese total o más"), std::string::npos);
}

TEST_F(GraficoRunTest, TheResultsFileIsNeverTheSvgFile) {
  system_.files["dados.txt"] = kTwoBlocks;
  system_.files["t-2.svg"] = kTwoBlocks;
  EXPECT_EQ(run({"--svg", "dados.txt"}), kStatusDone);  // numbered: dados.txt-1, dados.txt-2
  EXPECT_EQ(run({"--svg", "t.svg", "t-2.svg"}), kStatusFailed);
  EXPECT_EQ(system_.err,
            "dados-grafico: no se escribe «t-2.svg»: es el archivo de resultados que se lee\n");
  EXPECT_EQ(system_.files["t-2.svg"], kTwoBlocks);
  ASSERT_EQ(system_.written.size(), 3u);
  EXPECT_EQ(system_.written[2].first, "t-1.svg");
}

TEST_F(GraficoRunTest, ARollWithoutMemoryToCountIt) {
  system_.files["dados.txt"] = kTwoBlocks;
  const CountRoll failing = [](const Roll&) -> Distribution { throw std::bad_alloc(); };
  EXPECT_EQ(runGrafico({}, system_, pipe_, failing), kStatusFailed);
  EXPECT_EQ(system_.err,
            "dados-grafico: no hay memoria para contar 2d2\n"
            "dados-grafico: no hay memoria para contar d2-d2+1\n");
  EXPECT_EQ(system_.out, "");
}

TEST_F(GraficoRunTest, AnSvgFileThatCannotBeWritten) {
  system_.writeErrors["lleno.svg"] = FileError::kNoSpace;
  EXPECT_EQ(run({"--svg", "lleno.svg", "3d6"}), kStatusFailed);
  EXPECT_EQ(system_.err, "dados-grafico: no se puede escribir «lleno.svg»: no queda espacio\n");
}

}  // namespace
}  // namespace dados::grafico
