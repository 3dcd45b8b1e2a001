// dados-grafico end to end: a results file written by both real programs, read back; the plain
// table, the SVG file, and the statuses and messages of the binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace dados::grafico {
namespace {

using e2e::ProgramSandbox;
using e2e::RunResult;

const std::string kVolmera = VOLMERA_BINARY;
const std::string kTesquin = TESQUIN_BINARY;
const std::string kGrafico = GRAFICO_BINARY;
const std::string kXmllint = XMLLINT_BINARY;

// The rolls the dialogue below writes, in order.
const std::vector<std::string> kWrittenRolls = {"3d6-11", "1000d6", "2d10-d6-11", "d1000-d6+5"};

// 3d6-11 and 1000d6 from the equal-dice program, then 2d10-d6-11 and d1000-d6+5 (the first die's
// label cut to " d100", its face 1000 past its field) from the mixed-dice one.
void writeBothKinds(ProgramSandbox& sandbox) {
  ASSERT_EQ(sandbox.run(kVolmera, "3\n6\n-11\n1000\n6\n0\n0\nn").status, 0);
  ASSERT_EQ(sandbox.run(kTesquin, "3\n10\n10\n-6\n-11\n2\n1000\n-6\n5\n0\nn").status, 0);
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(" \n") + 1);
  return text;
}

struct Row {
  long total;
  double chance;   // of that total, from 0 to 1
  double atLeast;  // of that total or more
};

// The tables of the plain output, one per "# roll" line.
std::vector<std::pair<std::string, std::vector<Row>>> plainTables(const std::string& out) {
  std::vector<std::pair<std::string, std::vector<Row>>> tables;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("# ")) {
      tables.push_back({line.substr(2), {}});
    } else if (!line.empty()) {
      Row row{};
      std::istringstream fields(line);
      fields >> row.total >> row.chance >> row.atLeast;
      tables.back().second.push_back(row);
    }
  }
  return tables;
}

// The text of each table of the plain output (they are separated by an empty line).
std::vector<std::string> tableTexts(const std::string& out) {
  std::vector<std::string> texts;
  size_t start = 0;
  for (size_t end = out.find("\n\n"); end != std::string::npos; end = out.find("\n\n", start)) {
    texts.push_back(out.substr(start, end + 1 - start));
    start = end + 2;
  }
  texts.push_back(out.substr(start));
  return texts;
}

// The rows of each report block in the results file: total and the two whole percentages.
std::vector<std::vector<std::vector<long>>> fileRows(const std::string& file) {
  std::vector<std::vector<std::vector<long>>> blocks;
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("-----+")) blocks.emplace_back();
    if (blocks.empty() || std::count(line.begin(), line.end(), '|') != 2 || line[0] == 'S') {
      continue;
    }
    std::vector<long> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, '|');) {
      field.erase(0, field.find_first_not_of(" %"));
      fields.push_back(std::stol(field));
    }
    blocks.back().push_back(fields);
  }
  return blocks;
}

TEST(GraficoE2e, OneTablePerBlockOfBothProgramsWithTheRollsAsWritten) {
  ProgramSandbox sandbox;
  writeBothKinds(sandbox);
  const std::string file = *sandbox.readFile("dados.txt");
  const RunResult result = sandbox.run(kGrafico, "");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(sandbox.readFile("dados.txt"), file);  // only read

  const auto tables = plainTables(result.out);
  const auto blocks = fileRows(file);
  const std::vector<std::string> sections = tableTexts(result.out);
  ASSERT_EQ(sections.size(), kWrittenRolls.size());
  ASSERT_EQ(tables.size(), kWrittenRolls.size());
  ASSERT_EQ(blocks.size(), kWrittenRolls.size());
  for (size_t i = 0; i < tables.size(); ++i) {
    EXPECT_EQ(tables[i].first, kWrittenRolls[i]);
    // The same table as for the roll written on the command line.
    EXPECT_EQ(sections[i], sandbox.run(kGrafico, "", {kWrittenRolls[i]}).out);
    // And the programs' own rounded percentages agree with the exact chances, row by row.
    const std::vector<Row>& rows = tables[i].second;
    ASSERT_EQ(rows.size(), blocks[i].size()) << kWrittenRolls[i];
    for (size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(rows[r].total, blocks[i][r][0]) << kWrittenRolls[i];
      EXPECT_LE(std::abs(rows[r].chance * 100 - static_cast<double>(blocks[i][r][1])), 0.5001)
          << kWrittenRolls[i] << " total " << rows[r].total;
      EXPECT_LE(std::abs(rows[r].atLeast * 100 - static_cast<double>(blocks[i][r][2])), 0.5001)
          << kWrittenRolls[i] << " total " << rows[r].total;
    }
  }
}

TEST(GraficoE2e, ABlockDamagedByHandIsNamedByLineAndSkipped) {
  ProgramSandbox sandbox;
  writeBothKinds(sandbox);
  std::string file = *sandbox.readFile("dados.txt");
  // Delete the die line "-d6 ..." of the 2d10-d6-11 block.
  const size_t block = file.find("Dados:         3 \r\n");
  const size_t die = file.find("-d6", block);
  const auto lineOf = [&](size_t at) {
    return std::count(file.begin(), file.begin() + at, '\n') + 1;
  };
  const long blockLine = lineOf(block) - 1;
  const long dieLine = lineOf(die);
  file.erase(die, file.find('\n', die) + 1 - die);
  sandbox.writeFile("dados.txt", file);

  const RunResult result = sandbox.run(kGrafico, "", {"dados.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "dados-grafico: «dados.txt», línea " + std::to_string(dieLine) +
                            ": se omite el bloque de la línea " + std::to_string(blockLine) +
                            ": se esperaba la línea de un dado, «etiqueta  menor a mayor»\n");
  const auto tables = plainTables(result.out);
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0].first, "3d6-11");
  EXPECT_EQ(tables[1].first, "1000d6");
  EXPECT_EQ(tables[2].first, "d1000-d6+5");
}

TEST(GraficoE2e, ThePipeOutputOf2d6IsTheExactTable) {
  ProgramSandbox sandbox;
  const RunResult result = sandbox.run(kGrafico, "", {"2d6"});
  EXPECT_EQ(result.status, 0);
  const std::vector<std::string> sixths = {"0.0277778", "0.0555556", "0.0833333",
                                           "0.111111",  "0.138889",  "0.166667"};
  const std::vector<std::string> orMore = {"1",        "0.972222",  "0.916667", "0.833333",
                                           "0.722222", "0.583333",  "0.416667", "0.277778",
                                           "0.166667", "0.0833333", "0.0277778"};
  std::string expected = "# 2d6\n";
  for (int total = 2; total <= 12; ++total) {
    const int ways = total <= 7 ? total - 1 : 13 - total;  // of 36
    expected += std::to_string(total) + "\t" + sixths[ways - 1] + "\t" + orMore[total - 2] + "\t" +
                orMore[12 - total] + "\n";  // or less: the mirror of or more
  }
  EXPECT_EQ(result.out, expected);
}

// Characters of a UTF-8 text: the bytes that do not continue one.
size_t charactersOf(const std::string& line) {
  return static_cast<size_t>(
      std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

TEST(GraficoE2e, GraficoWritesTheWholeChartIntoAPipeAsWideAsColumnsSays) {
  ProgramSandbox sandbox;
  sandbox.setEnv("LC_ALL", "C.UTF-8");
  sandbox.setEnv("LINES", "10");  // not a screen: as long as it needs, whatever LINES says
  struct Case {
    std::optional<std::string> columns;
    size_t width;
  };
  for (const Case& c : {Case{std::nullopt, 80}, Case{"40", 40}}) {
    sandbox.setEnv("COLUMNS", c.columns);
    const RunResult result = sandbox.run(kGrafico, "", {"--grafico", "--menos", "1000d6"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_GT(rows.size(), 5002u);
    EXPECT_EQ(rows[0], "1000d6 · % de ese total o menos");
    EXPECT_EQ(rows[1].substr(0, rows[1].find(' ')), "1000");  // one bar per total
    EXPECT_EQ(rows[5001].substr(0, rows[5001].find(' ')), "6000");
    EXPECT_TRUE(rows[5001].ends_with(" 100%")) << rows[5001];
    size_t widest = 0;
    for (const std::string& row : rows) widest = std::max(widest, charactersOf(row));
    EXPECT_EQ(widest, c.width);
  }
}

TEST(GraficoE2e, TheSvgOf3d6IsWellFormedWithSixteenBars) {
  ProgramSandbox sandbox;
  const RunResult result = sandbox.run(kGrafico, "", {"--svg", "tirada.svg", "3d6"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  ASSERT_TRUE(sandbox.readFile("tirada.svg"));
  const RunResult parsed = sandbox.run(kXmllint, "", {"--noout", "tirada.svg"});
  EXPECT_EQ(parsed.status, 0) << parsed.err;
  const RunResult bars = sandbox.run(
      kXmllint, "", {"--xpath", "count(//*[local-name()='rect'][@class='bar'])", "tirada.svg"});
  EXPECT_EQ(trimmed(bars.out), "16");
  const RunResult mean = sandbox.run(
      kXmllint, "", {"--xpath", "count(//*[local-name()='line'][@class='mean'])", "tirada.svg"});
  EXPECT_EQ(trimmed(mean.out), "1");
}

TEST(GraficoE2e, SeveralBlocksMakeNumberedSvgFiles) {
  ProgramSandbox sandbox;
  writeBothKinds(sandbox);
  ASSERT_EQ(sandbox.run(kGrafico, "", {"--svg=t.svg"}).status, 0);
  // The first line of each block: a rule followed by the "Dados:" line.
  std::vector<int> firstLines;
  std::istringstream lines(*sandbox.readFile("dados.txt"));
  std::string previous;
  int number = 0;
  for (std::string line; std::getline(lines, line); previous = line) {
    ++number;
    if (line.starts_with("Dados:") && previous.starts_with("-----")) {
      firstLines.push_back(number - 1);
    }
  }
  ASSERT_EQ(firstLines.size(), kWrittenRolls.size());
  for (size_t i = 0; i < kWrittenRolls.size(); ++i) {
    const std::string name = "t-" + std::to_string(i + 1) + ".svg";
    EXPECT_EQ(sandbox.run(kXmllint, "", {"--noout", name}).status, 0) << name;
    const RunResult title = sandbox.run(
        kXmllint, "", {"--xpath", "string(/*[local-name()='svg']/*[local-name()='title'])", name});
    EXPECT_EQ(trimmed(title.out), kWrittenRolls[i] + " (línea " + std::to_string(firstLines[i]) +
                                      ") · % de cada total");
  }
  EXPECT_FALSE(sandbox.readFile("t.svg"));
}

TEST(GraficoE2e, StatusesAndMessagesOfTheBinary) {
  ProgramSandbox sandbox;
  const RunResult missing = sandbox.run(kGrafico, "");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "dados-grafico: no se puede leer «dados.txt»: no existe\n");
  std::filesystem::create_directory(sandbox.path("dir.txt"));
  const RunResult directory = sandbox.run(kGrafico, "", {"dir.txt"});
  EXPECT_EQ(directory.status, 2);
  EXPECT_EQ(directory.err, "dados-grafico: no se puede leer «dir.txt»: es un directorio\n");
  const RunResult unwritable = sandbox.run(kGrafico, "", {"--svg", "no/hay/t.svg", "3d6"});
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_EQ(unwritable.err, "dados-grafico: no se puede escribir «no/hay/t.svg»: no existe\n");
  const RunResult roll = sandbox.run(kGrafico, "", {"2x6"});
  EXPECT_EQ(roll.status, 2);
  EXPECT_EQ(roll.err,
            "dados-grafico: «2x6» no es un archivo ni una tirada (no se esperaba «x» en la "
            "posición 2)\n");
  const RunResult version = sandbox.run(kGrafico, "", {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "dados-grafico (dados) " DADOS_VERSION "\n");
  // Standard input, here a pipe of nothing but a blank line.
  const RunResult input = sandbox.run(kGrafico, "\r\n", {"-"});
  EXPECT_EQ(input.status, 0);
  EXPECT_EQ(input.err, "dados-grafico: la entrada estándar no tiene ningún bloque de resultados\n");
}

}  // namespace
}  // namespace dados::grafico
